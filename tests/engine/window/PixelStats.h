/*
 * Measures a rectangle of a screenshot: its pixel count, its number of different RGB values, and
 * how many pixels lie close to a wanted colour. Alpha is never looked at.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/render/PixelBuffer.h"

#include <cmath>
#include <cstdint>
#include <set>

namespace engine::windowtest {

// What a region of a screenshot holds.
struct RegionStats {
    int pixels = 0;
    int distinctColours = 0;
    int near = 0; // pixels within the tolerance of the colour asked for
};

// The rectangle leaves out x1 and y1 and is cut to the buffer, so one wholly outside gives zeros.
inline RegionStats Stats(const PixelBuffer& p, int x0, int y0, int x1, int y1, Color wanted = Color::Clear(),
                         int tolerance = 40) {
    RegionStats s;
    std::set<std::uint32_t> colours;
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
            const std::uint8_t* px = p.At(x, y);
            colours.insert(static_cast<std::uint32_t>(px[0]) << 16 | static_cast<std::uint32_t>(px[1]) << 8 |
                           px[2]);
            ++s.pixels;
            // The tolerance holds per channel, in steps of 255: a wanted 0.5 rounds to 128, so 40
            // lets 88 to 168 pass.
            const auto close = [&](std::uint8_t have, float want) {
                return std::abs(static_cast<int>(have) - static_cast<int>(std::lround(want * 255.0f))) <=
                       tolerance;
            };
            if (close(px[0], wanted.r) && close(px[1], wanted.g) && close(px[2], wanted.b))
                ++s.near;
        }
    s.distinctColours = static_cast<int>(colours.size());
    return s;
}

inline RegionStats Whole(const PixelBuffer& p) {
    return Stats(p, 0, 0, p.width, p.height);
}

} // namespace engine::windowtest
