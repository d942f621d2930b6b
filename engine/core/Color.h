#pragma once

#include <ostream>

namespace engine {

// Linear RGBA, each channel nominally in [0, 1]; defaults to opaque white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    // Exact channelwise comparison.
    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    // Fully transparent black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace engine
