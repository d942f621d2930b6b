#pragma once

#include "engine/core/ReportSource.h"
#include "engine/core/System.h"
#include "packages/analytics/AnalyticsBackend.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace analytics {

// The analytics service for tests and scenarios: keeps every reported event in order and
// lists them in the report under "analyticsEvents". It can be told to fail.
class RecordingAnalytics : public AnalyticsBackend, public engine::System, public engine::ReportSource {
public:
    // Records the event, or throws std::runtime_error with the failure message when set.
    void LogEvent(const std::string& name) override;

    // Every later event fails with `message` (not recorded); an empty message ends that.
    void FailWith(std::string message) { failure_ = std::move(message); }

    const std::vector<std::string>& Events() const { return events_; }
    void AddToReport(nlohmann::json& report) const override { report["analyticsEvents"] = events_; }

private:
    std::vector<std::string> events_;
    std::string failure_;
};

} // namespace analytics
