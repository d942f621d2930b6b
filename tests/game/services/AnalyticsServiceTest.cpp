/*
 * Checks how AnalyticsService passes event names on and what it does when the backend throws. A
 * recording backend and a logger are plugged in through a static call, then one shows the events
 * that arrived and the other the errors. A failure of analytics must end as a log line and not
 * reach the game.
 */
#include "game/services/AnalyticsService.h"

#include "engine/core/Logger.h"
#include "packages/analytics/RecordingAnalytics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { AnalyticsService::UseBackend(&events_, &log_); }
    // Detaches both before the members they point to are destroyed.
    void TearDown() override { AnalyticsService::UseBackend(nullptr, nullptr); }

    analytics::RecordingAnalytics events_;
    engine::Logger log_;
};

struct Name {
    const char* given;
    const char* reported;
};

class EventNameTest : public AnalyticsServiceTest, public ::testing::WithParamInterface<Name> {};

// Blanks are replaced one for one: they are neither trimmed at the ends nor merged, so two in a
// row give two underscores.
TEST_P(EventNameTest, EveryBlankBecomesAnUnderscore) {
    AnalyticsService::ReportEvent(GetParam().given);
    EXPECT_EQ(events_.Events(), std::vector<std::string>{GetParam().reported});
}

INSTANTIATE_TEST_SUITE_P(Names, EventNameTest,
                         ::testing::Values(Name{"LevelStarted_3", "LevelStarted_3"},
                                           Name{"Level Started 3", "Level_Started_3"},
                                           Name{" edges ", "_edges_"}, Name{"two  blanks", "two__blanks"},
                                           Name{"", ""}));

TEST_F(AnalyticsServiceTest, AFailureOfTheServiceIsLoggedAndGoesNoFurther) {
    events_.FailWith("network unreachable");
    EXPECT_NO_THROW(AnalyticsService::ReportEvent("LevelFailed_2"));
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].text, "Analytics: Error in Analytics: network unreachable");
    EXPECT_TRUE(events_.Events().empty());

    // A failure is not remembered: a later report goes through as usual.
    events_.FailWith("");
    AnalyticsService::ReportEvent("LevelFailed_2");
    EXPECT_EQ(events_.Events(), std::vector<std::string>{"LevelFailed_2"});
}

TEST(AnalyticsServiceFailureTest, AFailureWithoutAMessageIsStillCaught) {
    struct Throwing : analytics::AnalyticsBackend {
        // An int is not a std::exception, so a handler for that type alone would let it through.
        // There is no message to read either, hence the fixed text in the log.
        void LogEvent(const std::string&) override { throw 42; }
    } backend;
    engine::Logger log;
    AnalyticsService::UseBackend(&backend, &log);
    EXPECT_NO_THROW(AnalyticsService::ReportEvent("MainMenu"));
    AnalyticsService::UseBackend(nullptr, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Analytics: Error in Analytics: unknown error");
}

} // namespace
