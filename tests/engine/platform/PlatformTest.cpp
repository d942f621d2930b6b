/*
 * Checks which links the platform agrees to open, what it records about them, and how its settings
 * and quit request read back. An accepted link goes into OpenedUrls and to the launch callback; a
 * refused one reaches neither and leaves a single error in the log. Later tests pass no callback
 * and no logger, as a headless run does.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Logger.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Link {
    const char* url;
    bool opened;
};

class PlatformLinkTest : public ::testing::TestWithParam<Link> {};

TEST_P(PlatformLinkTest, OpensOnlyWebLinksWithAHost) {
    Logger log;
    std::vector<std::string> launched;
    // The callback captures launched by reference, so the vector is declared ahead of the platform
    // and outlives it.
    Platform platform(&log, {"com.ironshift.test", false, [&](const std::string& url) {
                                 launched.push_back(url);
                             }});

    const Link link = GetParam();
    EXPECT_EQ(platform.OpenUrl(link.url), link.opened);
    if (link.opened) {
        EXPECT_EQ(platform.OpenedUrls(), std::vector<std::string>{link.url});
        EXPECT_EQ(launched, std::vector<std::string>{link.url});
        EXPECT_TRUE(log.Lines().empty());
    } else {
        EXPECT_TRUE(platform.OpenedUrls().empty());
        EXPECT_TRUE(launched.empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("only http and https"), std::string::npos) << log.Lines()[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlatformLinkTest,
    ::testing::Values(Link{"https://ironshift.example/privacy", true}, Link{"http://ironshift.example", true},
                      Link{"HTTPS://ironshift.example/terms", true},
                      Link{"https://ironshift.example/a?b=c#d", true}, Link{"", false},
                      Link{"https://", false}, Link{"https:///etc/passwd", false},
                      Link{"ftp://ironshift.example", false}, Link{"file:///etc/passwd", false},
                      Link{"javascript:alert(1)", false}, Link{"ironshift.example/privacy", false},
                      Link{"https://ironshift.example/a b", false},
                      Link{"https://ironshift.example/\n--flag", false},
                      Link{" https://ironshift.example", false}));

// With no callback, accepted links are still recorded in call order. The mailto link is refused
// and must not show up in the report.
TEST(PlatformTest, HeadlessRunsListTheLinksInOrderInTheReport) {
    Platform platform(nullptr);
    platform.OpenUrl("https://ironshift.example/games");
    platform.OpenUrl("mailto:someone@ironshift.example");
    platform.OpenUrl("https://ironshift.example/terms");
    // Only records the request: the test carries on and reads it back from the report.
    platform.Quit();

    nlohmann::json report = nlohmann::json::object();
    platform.AddToReport(report);
    EXPECT_EQ(report["openedLinks"],
              nlohmann::json::array({"https://ironshift.example/games", "https://ironshift.example/terms"}));
    EXPECT_EQ(report["quitRequested"], true);
}

TEST(PlatformTest, ReachabilityAndIdentifierComeFromTheSettings) {
    Platform platform(nullptr, {"com.ironshift.game", true, nullptr});
    EXPECT_TRUE(platform.IsNetworkReachable());
    // Reachability starts from the settings and can be changed later at run time.
    platform.SetNetworkReachable(false);
    EXPECT_FALSE(platform.IsNetworkReachable());
    EXPECT_EQ(platform.ApplicationId(), "com.ironshift.game");
    EXPECT_FALSE(platform.QuitRequested());
}

} // namespace
} // namespace engine
