/*
 * Owns one RGBA texture on the device, made either from raw bytes or by evaluating a Texture pixel
 * by pixel. Filtering, wrapping and mipmaps are chosen at construction. The object can be moved,
 * with the OpenGL name passing to the new owner.
 */
#include "engine/render/gl/internal/GlTexture.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::gl {

namespace {
// Clamping comes first because a cast would wrap: 1.2 would give 306 and end as 50. Rounding turns
// 0.5 into 128.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
} // namespace

GlTexture::GlTexture(int width, int height, const std::uint8_t* rgba, bool smooth, bool repeat)
    : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A null rgba only reserves storage, so there is nothing to build mipmaps from. Asking for a
    // mipmap filter without the levels would make the texture incomplete.
    const bool mipmaps = smooth && repeat && rgba;
    if (mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : (smooth ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

GlTexture GlTexture::FromRecipe(const Texture& texture) {
    // A zero or negative size becomes one pixel, so the buffer and the upload are not empty.
    const int w = std::max(1, texture.width), h = std::max(1, texture.height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::size_t i = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = texture.PixelAt(x, y);
            pixels[i++] = Byte(c.r);
            pixels[i++] = Byte(c.g);
            pixels[i++] = Byte(c.b);
            pixels[i++] = Byte(c.a);
        }
    // The constructor leaves the new texture bound, and the filter change below depends on that.
    GlTexture out(w, h, pixels.data(), true, true);
    // Checkers, stripes, bricks and road lines have hard edges: keep them sharp up close.
    if (texture.pattern == TexturePattern::Checker || texture.pattern == TexturePattern::Stripes ||
        texture.pattern == TexturePattern::Bricks || texture.pattern == TexturePattern::Road)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return out;
}

GlTexture::~GlTexture() {
    if (id_)
        glDeleteTextures(1, &id_);
}

// Zeroing the source's name leaves its destructor nothing to delete; otherwise two objects would
// free one texture.
GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // Without this test a self-move would delete the texture and then keep the name 0.
    if (this != &other) {
        if (id_)
            glDeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

} // namespace engine::gl
