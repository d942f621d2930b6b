#pragma once

#include "engine/core/ProfileSection.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// What one frame cost: clock ticks per section (exclusive: a nested section's time is not
// also counted in the one around it) and the frame's counters.
struct FrameRecord {
    std::int64_t frame = 0;  // the world's frame count
    std::uint64_t start = 0; // Ticks() when the frame began
    std::uint64_t total = 0; // ticks from the start to the end of the frame
    std::array<std::uint64_t, ProfileSectionCount> ticks{};
    std::array<std::int64_t, ProfileCounterCount> counters{};
};

struct FrameProfilerSettings {
    std::size_t reserveFrames = 0;                // records allocated before the first frame
    std::uint64_t (*allocationCount)() = nullptr; // total heap allocations so far, if counted
};

// Times the sections of every frame with the processor's cycle counter (a few nanoseconds a
// reading), so it can stay on in any run. The World reports its passes and systems here when
// one is installed (World::SetProfiler); with none installed a frame pays one test per pass.
// Records are kept for every frame; reserve them up front to keep the profile from allocating.
class FrameProfiler {
public:
    using Settings = FrameProfilerSettings;

    explicit FrameProfiler(Settings settings = {});

    void BeginFrame(std::int64_t frame);
    void EndFrame();
    bool InFrame() const { return inFrame_; }

    // Time from now on goes to `section` until the matching Leave. Outside a frame, or deeper
    // than MaxDepth, nothing is recorded.
    void Enter(ProfileSection section) {
        if (!inFrame_)
            return;
        const std::uint64_t now = Ticks();
        current_.ticks[Top()] += now - mark_;
        mark_ = now;
        if (depth_ < MaxDepth)
            stack_[depth_] = section;
        ++depth_;
    }
    void Leave() {
        if (!inFrame_ || depth_ == 0)
            return;
        const std::uint64_t now = Ticks();
        current_.ticks[Top()] += now - mark_;
        mark_ = now;
        --depth_;
    }
    // Adds to a counter of the frame in progress (or, between frames, of the last one).
    void Count(ProfileCounter counter, std::int64_t amount);

    const std::vector<FrameRecord>& Frames() const { return frames_; }
    void Clear() { frames_.clear(); }
    // Milliseconds per tick, measured against the steady clock since construction.
    double MillisecondsPerTick() const;
    double Milliseconds(std::uint64_t ticks) const {
        return static_cast<double>(ticks) * MillisecondsPerTick();
    }

    // The cycle counter, or the steady clock's nanoseconds where there is none.
    static std::uint64_t Ticks();

private:
    static constexpr int MaxDepth = 16;

    std::size_t Top() const {
        return depth_ == 0 ? static_cast<std::size_t>(ProfileSection::Other)
                           : static_cast<std::size_t>(stack_[depth_ > MaxDepth ? MaxDepth - 1 : depth_ - 1]);
    }

    Settings settings_;
    std::vector<FrameRecord> frames_;
    FrameRecord current_;
    std::array<ProfileSection, MaxDepth> stack_{};
    int depth_ = 0;
    bool inFrame_ = false;
    std::uint64_t mark_ = 0;
    std::uint64_t frameStart_ = 0;
    std::uint64_t allocationsAtStart_ = 0;
    std::uint64_t calibrationTicks_ = 0;
    double calibrationSeconds_ = 0.0;
};

// Enters a section for the life of the scope; does nothing without a profiler.
class ProfileScope {
public:
    ProfileScope(FrameProfiler* profiler, ProfileSection section) : profiler_(profiler) {
        if (profiler_)
            profiler_->Enter(section);
    }
    ~ProfileScope() {
        if (profiler_)
            profiler_->Leave();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    FrameProfiler* profiler_;
};

} // namespace engine
