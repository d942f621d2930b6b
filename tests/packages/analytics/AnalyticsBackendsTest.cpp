/*
 * Covers two analytics backends that take events by name. The recording one keeps them in order
 * for a report and can be told to fail, while the local one appends them as JSON lines to a file.
 * In both, a failed event reaches the caller as a std::runtime_error.
 */
#include "engine/core/Logger.h"
#include "packages/analytics/LocalAnalytics.h"
#include "packages/analytics/RecordingAnalytics.h"
#include "tests/engine/store/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace analytics {
namespace {

using Json = nlohmann::json;

TEST(AnalyticsBackendsTest, TheRecordingServiceListsTheEventsInOrderInTheReport) {
    RecordingAnalytics events;
    events.LogEvent("MainMenu");
    events.LogEvent("LevelSelection");
    events.LogEvent("LevelStarted_3");

    Json report = Json::object();
    events.AddToReport(report);
    EXPECT_EQ(report["analyticsEvents"], Json::array({"MainMenu", "LevelSelection", "LevelStarted_3"}));
}

TEST(AnalyticsBackendsTest, TheRecordingServiceFailsWhenToldAndRecoversWhenToldAgain) {
    RecordingAnalytics events;
    events.FailWith("quota exceeded");
    try {
        events.LogEvent("MainMenu");
        // Reached only if LogEvent did not throw. It leaves the test at once, so the recovery
        // below is not checked after a missing failure.
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "quota exceeded");
    }
    events.FailWith("");
    events.LogEvent("LevelSelection");
    // The event that threw was not kept, so the list holds just the later one.
    EXPECT_EQ(events.Events(), std::vector<std::string>{"LevelSelection"});
}

TEST(AnalyticsBackendsTest, TheLocalServiceAppendsEachEventAsAJsonLine) {
    engine::test::ScratchDir dir;
    LocalAnalytics events(dir / LocalAnalytics::DefaultFileName, nullptr);
    events.LogEvent("MainMenu");
    events.LogEvent("LevelCompleted_12");

    std::vector<Json> lines;
    std::ifstream in(events.File());
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    EXPECT_EQ(lines, (std::vector<Json>{{{"event", "MainMenu"}}, {{"event", "LevelCompleted_12"}}}));
}

TEST(AnalyticsBackendsTest, TheLocalServiceFailsTheEventWhenItCannotWrite) {
    engine::test::ScratchDir dir;
    // A plain file stands where the log's path needs a directory, so the log file cannot be
    // opened. Construction lies outside EXPECT_THROW and must succeed; the failure belongs to
    // LogEvent.
    engine::test::WriteBytes(dir / "plain", "not a directory");
    engine::Logger log;
    LocalAnalytics events(dir / "plain" / "analytics.jsonl", &log);
    EXPECT_THROW(events.LogEvent("MainMenu"), std::runtime_error);
}

} // namespace
} // namespace analytics
