/*
 * Turns the profiler's frame records into a CSV file with a row per frame and into a printed
 * summary. Both convert raw ticks to milliseconds with the profiler's own factor. The summary
 * gathers one column of values at a time and reduces it with Of, then ranks the frames by total
 * time to show the slowest.
 */
#include "app/ProfileReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>

namespace app {

namespace {

using engine::FrameProfiler;
using engine::FrameRecord;
using engine::ProfileCounter;
using engine::ProfileCounterCount;
using engine::ProfileSection;
using engine::ProfileSectionCount;

// Relies on the sections being numbered from 0 without gaps, as the loops count up to
// ProfileSectionCount and use the same number to index `ticks`.
ProfileSection SectionAt(std::size_t i) {
    return static_cast<ProfileSection>(i);
}

ProfileCounter CounterAt(std::size_t i) {
    return static_cast<ProfileCounter>(i);
}

} // namespace

// Takes its own copy of the values because it sorts them; the median, p99 and maximum are then
// read by position. No values give default figures.
ProfileFigures ProfileReport::Of(std::vector<double> values) {
    ProfileFigures f;
    if (values.empty())
        return f;
    std::sort(values.begin(), values.end());
    for (double v : values)
        f.sum += v;
    const std::size_t n = values.size();
    f.mean = f.sum / static_cast<double>(n);
    // With four values the median is the mean of those at indexes 1 and 2; with five it is the one
    // at index 2.
    f.median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    // Nearest rank: the smallest value with at least 99 % of the frames at or under it.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    // For 150 frames the rank is 149, that is index 148. For 50 it is 50, so p99 equals the
    // maximum. The clamp keeps the index inside the list.
    f.p99 = values[std::clamp<std::size_t>(rank, 1, n) - 1];
    f.max = values.back();
    return f;
}

// Ticks are added as integers and converted once at the end. A section listed twice counts twice.
double ProfileReport::Milliseconds(const FrameProfiler& profiler, const FrameRecord& record,
                                   std::initializer_list<ProfileSection> sections) {
    std::uint64_t ticks = 0;
    for (ProfileSection s : sections)
        ticks += record.ticks[static_cast<std::size_t>(s)];
    return profiler.Milliseconds(ticks);
}

bool ProfileReport::WriteCsv(const FrameProfiler& profiler, const std::filesystem::path& file,
                             std::string& error) {
    // Binary mode keeps the line ends as a bare newline on every platform, and an existing file is
    // replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "--profile " + file.string() + ": cannot write the file";
        return false;
    }
    const double msPerTick = profiler.MillisecondsPerTick();
    // The header must name the columns in the order the rows write them: frame, total, sections,
    // counters.
    out << "frame,total_ms";
    for (std::size_t i = 0; i < ProfileSectionCount; ++i)
        out << ',' << ToString(SectionAt(i)) << "_ms";
    for (std::size_t i = 0; i < ProfileCounterCount; ++i)
        out << ',' << ToString(CounterAt(i));
    out << '\n' << std::fixed << std::setprecision(4);
    for (const FrameRecord& r : profiler.Frames()) {
        out << r.frame << ',' << static_cast<double>(r.total) * msPerTick;
        for (std::uint64_t t : r.ticks)
            out << ',' << static_cast<double>(t) * msPerTick;
        for (std::int64_t c : r.counters)
            out << ',' << c;
        out << '\n';
    }
    // Output is buffered, so a full disk may show only when it is flushed. Without this the check
    // below could pass before the data had been written.
    out.flush();
    if (!out) {
        error = "--profile " + file.string() + ": writing failed";
        return false;
    }
    return true;
}

// `first` is the number of frames to skip at the start, and `worst` is the most slow frames to
// list.
void ProfileReport::PrintSummary(const FrameProfiler& profiler, std::size_t first, std::size_t worst,
                                 std::ostream& out) {
    const auto& frames = profiler.Frames();
    // Keeps the unsigned subtraction below from wrapping when there are fewer frames than `first`;
    // the summary then covers 0 frames.
    first = std::min(first, frames.size());
    const double msPerTick = profiler.MillisecondsPerTick();
    const std::size_t n = frames.size() - first;
    // Collects one number from each frame after the skipped ones. Each call copies and sorts a
    // whole column.
    auto column = [&](auto value) {
        std::vector<double> values;
        values.reserve(n);
        for (std::size_t i = first; i < frames.size(); ++i)
            values.push_back(value(frames[i]));
        return Of(std::move(values));
    };
    // The stream belongs to the caller, so its format is saved here and put back at the end.
    const auto flags = out.flags();
    const auto precision = out.precision();
    out << std::fixed << std::setprecision(4);
    const ProfileFigures total =
        column([&](const FrameRecord& r) { return static_cast<double>(r.total) * msPerTick; });
    out << "profile: " << n << " frames, ms a frame: mean " << total.mean << " median " << total.median
        << " p99 " << total.p99 << " max " << total.max << "\n";
    out << "profile: section              mean     median        p99        max   share\n";
    for (std::size_t s = 0; s < ProfileSectionCount; ++s) {
        const ProfileFigures f =
            column([&](const FrameRecord& r) { return static_cast<double>(r.ticks[s]) * msPerTick; });
        // Sections that took no time in any of these frames are left out of the table.
        if (f.max <= 0.0)
            continue;
        // The share is the section's sum over the sum of frame totals: 250 ms out of 1000 ms
        // prints as 25.0%. It is shown with one decimal, after which the precision goes back to
        // four for the next row.
        out << "profile:   " << std::left << std::setw(18) << ToString(SectionAt(s)) << std::right
            << std::setw(10) << f.mean << std::setw(11) << f.median << std::setw(11) << f.p99 << std::setw(11)
            << f.max << std::setw(7) << std::setprecision(1)
            << (total.sum > 0.0 ? 100.0 * f.sum / total.sum : 0.0) << "%" << std::setprecision(4) << "\n";
    }
    out << std::setprecision(1);
    for (std::size_t c = 0; c < ProfileCounterCount; ++c) {
        const ProfileFigures f =
            column([&](const FrameRecord& r) { return static_cast<double>(r.counters[c]); });
        out << "profile: " << ToString(CounterAt(c)) << " a frame: mean " << f.mean << " median " << f.median
            << " max " << f.max << "\n";
    }
    // The slowest frames, each with its three largest sections.
    std::vector<std::size_t> order;
    // Indexes are sorted instead of the records, which stay in place and in frame order.
    for (std::size_t i = first; i < frames.size(); ++i)
        order.push_back(i);
    const std::size_t shown = std::min(worst, order.size());
    // Only the first `shown` places need to be in order, which spares a full sort. Frames with
    // equal totals may come out in either order.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return frames[a].total > frames[b].total; });
    out << std::setprecision(4);
    for (std::size_t k = 0; k < shown; ++k) {
        const FrameRecord& r = frames[order[k]];
        // Holds section numbers, sorted below by this frame's ticks, largest first. The loop that
        // prints three of them needs ProfileSectionCount to be at least 3.
        std::array<std::size_t, ProfileSectionCount> top{};
        for (std::size_t s = 0; s < ProfileSectionCount; ++s)
            top[s] = s;
        std::sort(top.begin(), top.end(),
                  [&](std::size_t a, std::size_t b) { return r.ticks[a] > r.ticks[b]; });
        out << "profile: slow frame " << r.frame << ": " << static_cast<double>(r.total) * msPerTick
            << " ms (";
        for (std::size_t j = 0; j < 3; ++j)
            out << (j ? ", " : "") << ToString(SectionAt(top[j])) << " "
                << static_cast<double>(r.ticks[top[j]]) * msPerTick;
        out << "), " << r.counters[static_cast<std::size_t>(ProfileCounter::Allocations)] << " allocations\n";
    }
    out.flags(flags);
    out.precision(precision);
}

} // namespace app
