/*
 * Converts between PixelBuffer and PNG files through libpng's simplified API. Both directions use
 * 8-bit RGBA and a negative stride, so a picture written and read back keeps its bottom-up rows.
 */
#include "engine/render/PngFile.h"

#include <cstring>
#include <png.h>

namespace engine {

namespace {
std::string Named(const std::filesystem::path& file, const std::string& why) {
    return file.string() + ": " + why;
}
} // namespace

bool WritePng(const std::filesystem::path& file, const PixelBuffer& pixels, std::string& error) {
    // libpng gets only a pointer and a stride, so the byte count must match here first: 2 x 3
    // pixels need exactly 24 bytes.
    if (pixels.width < 1 || pixels.height < 1 ||
        pixels.rgba.size() !=
            static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4) {
        error = Named(file, "nothing to write: the picture is empty or its size does not match its bytes");
        return false;
    }
    png_image image;
    // The simplified API expects a zeroed struct with only the version set before its first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    // A negative stride: our rows run from the bottom up.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_write_to_file(&image, file.string().c_str(), 0, pixels.rgba.data(), stride, nullptr)) {
        error = Named(file, std::string("cannot write the PNG: ") + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& file, PixelBuffer& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) {
        error = Named(file, std::string("cannot read the PNG: ") + image.message);
        png_image_free(&image);
        return false;
    }
    // Set between the two read calls: the first fills in the file's own format, and this asks for
    // RGBA instead. The size and stride macros below depend on it.
    image.format = PNG_FORMAT_RGBA;
    // Decoded into a local buffer, so a failed read leaves `out` as it was.
    PixelBuffer pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    // With a negative stride libpng treats the buffer's start as the bottom row; a picture 2
    // pixels wide has a stride of -8.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), stride, nullptr)) {
        error = Named(file, std::string("cannot read the PNG: ") + image.message);
        png_image_free(&image);
        return false;
    }
    out = std::move(pixels);
    return true;
}

} // namespace engine
