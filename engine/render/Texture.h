#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/TexturePattern.h"

#include <memory>
#include <string>

namespace engine {

// A picture for materials and UI images. The game ships no image files: a texture is
// generated from its recipe (colours and a pattern), the same on every machine.
class Texture : public Asset {
public:
    static constexpr const char* AssetKind = "texture";

    // The longest side a file may give: a made texture is held in memory, side by side.
    static constexpr int MaxSide = 8192;

    int width = 64;               // pixels, 1 to MaxSide
    int height = 64;              // pixels, 1 to MaxSide
    Color color = Color::White(); // base colour
    TexturePattern pattern = TexturePattern::Solid;
    Color color2 = Color::Black(); // second colour of the pattern
    int cells = 8;                 // checker squares across, stripes, brick courses or noise blobs
    int seed = 0;                  // varies the noise pattern; the same seed gives the same picture

    // The colour of pixel (x, y), origin bottom-left; coordinates are clamped to the picture.
    Color PixelAt(int x, int y) const;

    // A texture from its file entry {"name", "width", "height", "color", "pattern"?,
    // "color2"?, "cells"?, "seed"?}; null with `error` naming the field when the entry is wrong.
    static std::unique_ptr<Texture> FromJson(const Json& entry, std::string& error);
};

} // namespace engine
