#pragma once

#include "engine/core/FrameProfiler.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Figures of one column of the profile over a stretch of frames, in milliseconds (or counts).
struct ProfileFigures {
    double mean = 0.0;
    double median = 0.0;
    double p99 = 0.0; // the value 99 % of the frames stay at or under
    double max = 0.0;
    double sum = 0.0;
};

// Turns a FrameProfiler's records into the --profile file and the printed summary.
class ProfileReport {
public:
    // Nearest-rank figures of `values` (empty: all zero).
    static ProfileFigures Of(std::vector<double> values);

    // One CSV row per frame: frame, total_ms, every section's ms, every counter. False with
    // `error` naming the file when it cannot be written.
    static bool WriteCsv(const engine::FrameProfiler& profiler, const std::filesystem::path& file,
                         std::string& error);

    // Frame times and each section's mean, median, p99 and max over frames [first, end),
    // the counters' means, then the `worst` slowest frames with the sections that took most.
    static void PrintSummary(const engine::FrameProfiler& profiler, std::size_t first, std::size_t worst,
                             std::ostream& out);

    // Milliseconds of one frame spent in `sections`.
    static double Milliseconds(const engine::FrameProfiler& profiler, const engine::FrameRecord& record,
                               std::initializer_list<engine::ProfileSection> sections);
};

} // namespace app
