#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

#include <string>

// One promoted entry of the exit panel's cross-promotion tile.
struct Ads {
    static constexpr const char* TypeName = "Ads";
    static void Describe(engine::TypeBuilder<Ads>& type);

    engine::Ref<engine::Texture> _image; // picture shown on the tile
    std::string _url;                    // link opened when the tile is pressed
    std::string BundleId;                // application id of the promoted entry; data only
};
