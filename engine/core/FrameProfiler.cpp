/*
 * Splits each frame's ticks among profile sections and stores one record per frame. BeginFrame
 * sets mark_; Enter, Leave and EndFrame charge the ticks since mark_ to the innermost section, so
 * a frame's sections add up to its total.
 */
#include "engine/core/FrameProfiler.h"

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define IRONSHIFT_CYCLE_COUNTER 1
#endif

namespace engine {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Shorter stretches measure the tick rate too coarsely.
constexpr double MinimumCalibrationSeconds = 0.02;

} // namespace

FrameProfiler::FrameProfiler(Settings settings)
    : settings_(settings), calibrationTicks_(Ticks()), calibrationSeconds_(SteadySeconds()) {
    frames_.reserve(settings_.reserveFrames);
}

std::uint64_t FrameProfiler::Ticks() {
#ifdef IRONSHIFT_CYCLE_COUNTER
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
#endif
}

double FrameProfiler::MillisecondsPerTick() const {
#ifdef IRONSHIFT_CYCLE_COUNTER
    double seconds = SteadySeconds() - calibrationSeconds_;
    // A call soon after construction blocks here: 12 ms in, it sleeps about twice before the 20 ms
    // minimum is reached.
    while (seconds < MinimumCalibrationSeconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        seconds = SteadySeconds() - calibrationSeconds_;
    }
    const std::uint64_t ticks = Ticks() - calibrationTicks_;
    // For example, 0.02 s over 50,000,000 ticks gives 4e-7 ms per tick.
    return ticks > 0 ? seconds * 1000.0 / static_cast<double>(ticks) : 0.0;
#else
    // Ticks are nanoseconds in this branch.
    return 1e-6;
#endif
}

void FrameProfiler::BeginFrame(std::int64_t frame) {
    current_ = FrameRecord{};
    current_.frame = frame;
    depth_ = 0;
    inFrame_ = true;
    if (settings_.allocationCount)
        allocationsAtStart_ = settings_.allocationCount();
    // Read last, so the setup above is not charged to the frame.
    frameStart_ = mark_ = Ticks();
}

void FrameProfiler::EndFrame() {
    if (!inFrame_)
        return;
    const std::uint64_t now = Ticks();
    current_.ticks[Top()] += now - mark_;
    current_.start = frameStart_;
    current_.total = now - frameStart_;
    if (settings_.allocationCount)
        current_.counters[static_cast<std::size_t>(ProfileCounter::Allocations)] +=
            static_cast<std::int64_t>(settings_.allocationCount() - allocationsAtStart_);
    inFrame_ = false;
    depth_ = 0;
    // The allocation count was taken above, so growth of this vector is not charged to the frame.
    frames_.push_back(current_);
}

// The amount is dropped when no frame is in progress and no record is stored, as before the first
// frame or after Clear.
void FrameProfiler::Count(ProfileCounter counter, std::int64_t amount) {
    const auto index = static_cast<std::size_t>(counter);
    if (inFrame_)
        current_.counters[index] += amount;
    else if (!frames_.empty())
        frames_.back().counters[index] += amount;
}

} // namespace engine
