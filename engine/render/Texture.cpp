/*
 * Reads a texture's recipe from its file entry and computes the colour of a pixel of that recipe
 * on demand. PixelAt works from the fields and the coordinates alone and stores nothing, so equal
 * recipes give equal pictures. The noise, brick and road patterns share one hashed lattice noise,
 * which repeats across the picture's width.
 */
#include "engine/render/Texture.h"

#include "engine/render/AssetJson.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// A name added here must also be added by hand to the message in ReadPattern.
constexpr std::array<std::pair<TexturePattern, const char*>, 7> PatternNames{{
    {TexturePattern::Solid, "solid"},
    {TexturePattern::Checker, "checker"},
    {TexturePattern::Stripes, "stripes"},
    {TexturePattern::Gradient, "gradient"},
    {TexturePattern::Noise, "noise"},
    {TexturePattern::Bricks, "bricks"},
    {TexturePattern::Road, "road"},
}};

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Names match exactly, case included; without a match `out` keeps its value.
std::string ReadPattern(const Json& v, TexturePattern& out) {
    if (v.is_string())
        for (const auto& [value, name] : PatternNames)
            if (v.get<std::string>() == name) {
                out = value;
                return {};
            }
    return "pattern: expected one of solid, checker, stripes, gradient, noise, bricks, road, got " +
           JsonPreview(v);
}

// Serves `cells` as well as the two sides, so all three share the range 1 to MaxSide. A failed
// read keeps its own message, as the range is tested only after a good one.
std::string ReadSize(const Json& entry, const char* key, int& out) {
    std::string error = detail::ReadAssetValue(entry, key, out);
    if (error.empty() && out < 1)
        error = std::string(key) + ": expected 1 or more, got " + std::to_string(out);
    else if (error.empty() && out > Texture::MaxSide)
        error = std::string(key) + ": expected at most " + std::to_string(Texture::MaxSide) + ", got " +
                std::to_string(out);
    return error;
}

// A repeatable value in [0, 1) for a lattice point; integer hashing keeps every machine alike.
float Lattice(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, where signed would be undefined. Changing a constant
    // here changes every noise picture.
    auto h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
             static_cast<std::uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, so the largest result stays just below 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// Smoothly interpolated lattice noise that wraps at `period` cells, so tiled ground has no seams.
float ValueNoise(float u, float v, int period, int seed) {
    // The casts cut toward zero, so u and v must not be negative; PixelAt clamps its coordinates
    // before they get here.
    const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    // These weights leave 0 and reach 1 with no slope, so cell borders show no creases; fx = 0.25
    // gives about 0.16.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int x, int y) {
        // With a period of 8, cell 7 blends toward 8 % 8 = 0, the value the next tile starts with.
        return Lattice(x % period, y % period, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float Noise(int x, int y, int width, int cells, int seed) {
    const int period = std::max(1, cells);
    // The width sets the scale for both axes, which keeps the cells square: 8 cells over 64 pixels
    // make each 8 pixels wide and high.
    const float scale = static_cast<float>(period) / static_cast<float>(std::max(1, width));
    const float u = static_cast<float>(x) * scale, v = static_cast<float>(y) * scale;
    // Two octaves: broad patches with a finer grain on top.
    return 0.65f * ValueNoise(u, v, period, seed) + 0.35f * ValueNoise(u * 4, v * 4, period * 4, seed + 1);
}

} // namespace

Color Texture::PixelAt(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    switch (pattern) {
    case TexturePattern::Solid:
        break;
    case TexturePattern::Checker: {
        // Rounds down, so a width of 100 with 8 cells gives squares of 12 pixels and a ninth,
        // partial one. With more cells than pixels the side stays at 1, which avoids a division by
        // zero.
        const int side = std::max(1, width / std::max(1, cells));
        return (x / side + y / side) % 2 == 0 ? color : color2;
    }
    case TexturePattern::Stripes: {
        const int band = std::max(1, height / std::max(1, cells));
        return (y / band) % 2 == 0 ? color : color2;
    }
    case TexturePattern::Gradient:
        // A single row has no span to blend over, and height - 1 would divide by zero.
        return height == 1 ? color
                           : Mix(color, color2, static_cast<float>(y) / static_cast<float>(height - 1));
    case TexturePattern::Noise:
        return Mix(color, color2, Noise(x, y, width, cells, seed));
    case TexturePattern::Bricks: {
        // A height of 64 with 8 cells gives courses 8 high and bricks 16 wide, with odd rows
        // shifted by 8 to stagger the joints. The lowest row of each course is mortar, so a
        // minimum of 2 leaves at least one row of brick.
        const int course = std::max(2, height / std::max(1, cells));
        const int brick = course * 2;
        const int row = y / course;
        const int shifted = x + (row % 2) * (brick / 2);
        const bool mortar = y % course == 0 || shifted % brick == 0;
        return mortar ? color2 : Mix(color, color2, 0.25f * Noise(x, y, width, cells * 2, seed));
    }
    case TexturePattern::Road: {
        // At a width of 256 a line is 8 pixels: the edge lines cover x 8 to 15 and 240 to 247, and
        // the dash covers 121 to 135 in the lower half.
        const int line = std::max(1, width / 32);
        const bool edge = (x >= line && x < 2 * line) || (x >= width - 2 * line && x < width - line);
        // One dash per picture length: the road texture tiles along its length.
        const bool dash = std::abs(x - width / 2) < line && y < height / 2;
        if (edge || dash)
            return color2;
        return Mix(color, Color::Black(), 0.35f * Noise(x, y, width, cells, seed));
    }
    }
    return color;
}

std::unique_ptr<Texture> Texture::FromJson(const Json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "a texture must be an object, got " + JsonPreview(entry);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    for (const auto& [key, v] : entry.items()) {
        if (detail::ReadCommonKey(entry, key, *texture, error)) {
            // name or kind
        } else if (key == "width") {
            error = ReadSize(entry, "width", texture->width);
        } else if (key == "height") {
            error = ReadSize(entry, "height", texture->height);
        } else if (key == "color") {
            error = detail::ReadAssetValue(entry, key, texture->color);
        } else if (key == "color2") {
            error = detail::ReadAssetValue(entry, key, texture->color2);
        } else if (key == "pattern") {
            error = ReadPattern(v, texture->pattern);
        } else if (key == "cells") {
            error = ReadSize(entry, "cells", texture->cells);
        } else if (key == "seed") {
            error = detail::ReadAssetValue(entry, key, texture->seed);
        } else {
            error = "a texture has no field '" + key +
                    "' (name, width, height, color, pattern, color2, cells, seed)";
        }
        if (!error.empty())
            return nullptr;
    }
    if (texture->Name().empty()) {
        error = "a texture needs a name";
        return nullptr;
    }
    // The base colour and both sides have defaults, so a missing one shows only in the entry; the
    // other fields may be left out.
    for (const char* required : {"width", "height", "color"})
        if (!entry.contains(required)) {
            error = "texture '" + texture->Name() + "' needs a " + required;
            return nullptr;
        }
    return texture;
}

} // namespace engine
