#pragma once

#include <array>
#include <cstddef>

namespace engine {

// Frames per second over the last frames, from their real durations.
class FrameRateCounter {
public:
    static constexpr std::size_t Window = 60; // frames averaged

    // One frame took `seconds` of real time (negative counts as 0).
    void Add(double seconds);
    // Frames per second over the frames kept; 0 before the first.
    double FramesPerSecond() const;
    // Mean frame time over the frames kept, milliseconds; 0 before the first.
    double MeanMilliseconds() const;
    // The longest frame kept, milliseconds.
    double WorstMilliseconds() const;

private:
    std::array<double, Window> seconds_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

} // namespace engine
