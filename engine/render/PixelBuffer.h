#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An RGBA picture, 8 bits a channel, rows from the bottom up (as the screen is read back).
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    // The four bytes of pixel (x, y), origin bottom-left; no bounds check.
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    }
    std::uint8_t* At(int x, int y) {
        return rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    }
};

} // namespace engine
