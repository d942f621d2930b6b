#pragma once

#include "engine/platform/JsonLinesLog.h"
#include "packages/analytics/AnalyticsBackend.h"

#include <filesystem>
#include <string>

namespace analytics {

// The default analytics service: sends nothing; each event is appended to a log file as one
// JSON line, {"event": "MainMenu"}.
class LocalAnalytics : public AnalyticsBackend {
public:
    static constexpr const char* DefaultFileName = "analytics.jsonl"; // in the data directory

    // A line that cannot be written fails the event (std::runtime_error); `log` also gets
    // the first such failure and may be null.
    LocalAnalytics(std::filesystem::path file, engine::Logger* log) : file_(std::move(file), log) {}

    void LogEvent(const std::string& name) override;

    const std::filesystem::path& File() const { return file_.File(); }

private:
    engine::JsonLinesLog file_;
};

} // namespace analytics
