/*
 * Turns one JSON entry into a Material, stopping at the first fault with null and a message.
 */
#include "engine/render/Material.h"

#include "engine/render/AssetJson.h"

namespace engine {

std::unique_ptr<Material> Material::FromJson(const Json& entry, RefResolver& assets, std::string& error) {
    if (!entry.is_object()) {
        error = "a material must be an object, got " + JsonPreview(entry);
        return nullptr;
    }
    auto material = std::make_unique<Material>();
    for (const auto& [key, value] : entry.items()) {
        if (detail::ReadCommonKey(entry, key, *material, error)) {
            // name or kind
        } else if (key == "color") {
            error = detail::ReadAssetValue(entry, key, material->color);
        } else if (key == "mainTexture") {
            error = detail::ReadAssetValue(entry, key, material->mainTexture_, assets);
        } else {
            error = "a material has no field '" + key + "' (name, mainTexture, color)";
        }
        // Tested after every branch, so one bad value or unknown key ends the load and the
        // unique_ptr frees the partly filled material.
        if (!error.empty())
            return nullptr;
    }
    // Checked after the loop, because the name may come at any position or be absent.
    if (material->Name().empty()) {
        error = "a material needs a name";
        return nullptr;
    }
    return material;
}

} // namespace engine
