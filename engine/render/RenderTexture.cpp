/*
 * Builds a render texture from its file entry by walking the keys that are there, so an unknown
 * field is refused instead of ignored, and then checks that nothing required is absent. The first
 * problem ends the reading, and the half-filled object is dropped with it.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/AssetJson.h"
#include "engine/render/Texture.h"

namespace engine {

std::unique_ptr<RenderTexture> RenderTexture::FromJson(const Json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "a render texture must be an object, got " + JsonPreview(entry);
        return nullptr;
    }
    auto texture = std::make_unique<RenderTexture>();
    for (const auto& [key, v] : entry.items()) {
        if (detail::ReadCommonKey(entry, key, *texture, error)) {
            // name or kind
        } else if (key == "width" || key == "height") {
            int& size = key == "width" ? texture->width : texture->height;
            error = detail::ReadAssetValue(entry, key, size);
            // The range is tested only after a successful read, so a message about a wrong type is
            // not replaced.
            if (error.empty() && size < 1)
                error = key + ": expected 1 or more, got " + std::to_string(size);
            else if (error.empty() && size > Texture::MaxSide)
                error = key + ": expected at most " + std::to_string(Texture::MaxSide) + ", got " +
                        std::to_string(size);
        } else {
            error = "a render texture has no field '" + key + "' (name, width, height)";
        }
        if (!error.empty())
            return nullptr;
    }
    if (texture->Name().empty()) {
        error = "a render texture needs a name";
        return nullptr;
    }
    // Both sizes default to 256, so only the entry itself can show that one was left out.
    for (const char* required : {"width", "height"})
        if (!entry.contains(required)) {
            error = "render texture '" + texture->Name() + "' needs a " + required;
            return nullptr;
        }
    return texture;
}

} // namespace engine
