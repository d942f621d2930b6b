/*
 * Keeps recent frame times in a ring buffer and scans it anew for each figure.
 */
#include "engine/window/FrameRateCounter.h"

#include <algorithm>

namespace engine {

void FrameRateCounter::Add(double seconds) {
    seconds_[next_] = std::max(seconds, 0.0);
    // Once the buffer is full, the next write replaces the oldest frame.
    next_ = (next_ + 1) % Window;
    count_ = std::min(count_ + 1, Window);
}

double FrameRateCounter::MeanMilliseconds() const {
    if (count_ == 0)
        return 0.0;
    double sum = 0.0;
    // Slots fill from 0, so the first count_ entries are the valid ones.
    for (std::size_t i = 0; i < count_; ++i)
        sum += seconds_[i];
    return sum / static_cast<double>(count_) * 1000.0;
}

double FrameRateCounter::FramesPerSecond() const {
    const double ms = MeanMilliseconds();
    // Guards the division when there are no frames or all lasted 0.
    return ms > 0.0 ? 1000.0 / ms : 0.0;
}

double FrameRateCounter::WorstMilliseconds() const {
    double worst = 0.0;
    for (std::size_t i = 0; i < count_; ++i)
        worst = std::max(worst, seconds_[i]);
    return worst * 1000.0;
}

} // namespace engine
