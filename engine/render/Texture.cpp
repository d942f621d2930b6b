#include "engine/render/Texture.h"

#include "engine/render/AssetJson.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<TexturePattern, const char*>, 4> PatternNames{{
    {TexturePattern::Solid, "solid"},
    {TexturePattern::Checker, "checker"},
    {TexturePattern::Stripes, "stripes"},
    {TexturePattern::Gradient, "gradient"},
}};

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string ReadPattern(const Json& v, TexturePattern& out) {
    if (v.is_string())
        for (const auto& [value, name] : PatternNames)
            if (v.get<std::string>() == name) {
                out = value;
                return {};
            }
    return "pattern: expected one of solid, checker, stripes, gradient, got " + v.dump();
}

std::string ReadSize(const Json& entry, const char* key, int& out) {
    std::string error = detail::ReadAssetValue(entry, key, out);
    if (error.empty() && out < 1)
        error = std::string(key) + ": expected 1 or more, got " + std::to_string(out);
    return error;
}

} // namespace

Color Texture::PixelAt(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    switch (pattern) {
    case TexturePattern::Solid:
        break;
    case TexturePattern::Checker: {
        const int side = std::max(1, width / std::max(1, cells));
        return (x / side + y / side) % 2 == 0 ? color : color2;
    }
    case TexturePattern::Stripes: {
        const int band = std::max(1, height / std::max(1, cells));
        return (y / band) % 2 == 0 ? color : color2;
    }
    case TexturePattern::Gradient:
        return height == 1 ? color
                           : Mix(color, color2, static_cast<float>(y) / static_cast<float>(height - 1));
    }
    return color;
}

std::unique_ptr<Texture> Texture::FromJson(const Json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "a texture must be an object, got " + entry.dump();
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
        } else {
            error =
                "a texture has no field '" + key + "' (name, width, height, color, pattern, color2, cells)";
        }
        if (!error.empty())
            return nullptr;
    }
    if (texture->Name().empty()) {
        error = "a texture needs a name";
        return nullptr;
    }
    for (const char* required : {"width", "height", "color"})
        if (!entry.contains(required)) {
            error = "texture '" + texture->Name() + "' needs a " + required;
            return nullptr;
        }
    return texture;
}

} // namespace engine
