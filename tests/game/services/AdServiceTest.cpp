/*
 * Checks that calls on AdService reach the ad backend it has been given, in order and with the
 * right placement. AdService is used through static functions, so a test plugs in a RecordingAds
 * with UseBackend, makes its calls and compares the recorded list. Because that connection is
 * shared by the whole program, each test removes it again before its recorder is destroyed. The
 * cases cover the counted interstitials, the start with its preload, and calls made with no
 * backend.
 */
#include "game/services/AdService.h"

#include "packages/adsdk/RecordingAds.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using adsdk::AdCall;

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override { AdService::UseBackend(&ads_); }
    // Runs before ads_ is destroyed, so AdService is not left pointing at a dead recorder.
    void TearDown() override { AdService::UseBackend(nullptr); }

    adsdk::RecordingAds ads_;
};

struct Request {
    bool counted; // RequestInterstitial, else DisplayInterstitial
    int placement;
};

struct Sequence {
    const char* name;
    std::vector<Request> requests;
    // The placement shown for each request, in the same order; it differs from the requested one
    // when the count steps in.
    std::vector<int> shown;
};

class CountedInterstitialTest : public AdServiceTest, public ::testing::WithParamInterface<Sequence> {};

// Counted requests show their own placement except for each third one, which shows 0. Direct
// displays show what they ask for and do not move the count.
TEST_P(CountedInterstitialTest, EveryThirdCountedRequestShowsPlacementZero) {
    const Sequence& sequence = GetParam();
    for (const Request& r : sequence.requests) {
        if (r.counted)
            AdService::RequestInterstitial(r.placement);
        else
            AdService::DisplayInterstitial(r.placement);
    }
    // A fatal check, because the loop below uses the same index for both lists.
    ASSERT_EQ(ads_.Calls().size(), sequence.requests.size());
    std::vector<int> shown;
    for (std::size_t i = 0; i < ads_.Calls().size(); ++i) {
        const AdCall& call = ads_.Calls()[i];
        EXPECT_EQ(call.call, sequence.requests[i].counted ? "RequestInterstitial" : "DisplayInterstitial")
            << i;
        EXPECT_EQ(call.placement, sequence.requests[i].placement) << i;
        shown.push_back(call.shown);
    }
    EXPECT_EQ(shown, sequence.shown);
}

// In the first run the opening display is not counted, so the request for 4 is the third and shows
// 0, and the pause's 2 begins a new group of three. The names become part of the test names, where
// only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Runs, CountedInterstitialTest,
    ::testing::Values(
        // Main menu, level selection, robot selection, first level completed, then a pause.
        Sequence{"FreshRunToTheFirstCompletion",
                 {{false, 0}, {true, 1}, {true, 1}, {true, 4}, {true, 2}},
                 {0, 1, 1, 0, 2}},
        Sequence{"MainMenuVisitsLeaveTheCountAlone",
                 {{true, 1}, {false, 0}, {false, 0}, {false, 0}, {true, 1}, {false, 0}, {true, 3}},
                 {1, 0, 0, 0, 1, 0, 0}},
        Sequence{"TheThirdSixthAndNinth",
                 {{true, 2},
                  {true, 3},
                  {true, 4},
                  {true, 5},
                  {true, 2},
                  {true, 3},
                  {true, 4},
                  {true, 5},
                  {true, 1}},
                 {2, 3, 0, 5, 2, 0, 4, 5, 0}},
        Sequence{"ADirectDisplayShowsItsOwnPlacement", {{false, 3}, {false, 5}}, {3, 5}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(AdServiceTest, TheMainMenuCallsReachTheServiceInTheirOrder) {
    AdService::DisplayBanner();
    AdService::DisplayInterstitial(0);
    AdService::DismissLargeBanner();
    AdService::DisplayBanner();
    EXPECT_EQ(ads_.Calls(),
              (std::vector<AdCall>{AdCall::Banner(0), AdCall::Interstitial(0, adsdk::AdBackend::NotCounted),
                                   AdCall::DismissLargeBanner(), AdCall::Banner(0)}));
}

TEST(AdServiceStartTest, PreloadsRewardedVideoFourWhenTheServiceSaysItIsReady) {
    // With false the recorder does not report itself ready, so the test can look at the calls
    // between the start and the ready signal. The preload must wait for that signal.
    adsdk::RecordingAds ads(false);
    AdService::UseBackend(&ads);
    AdService::StartService(false);
    EXPECT_EQ(ads.Calls(), std::vector<AdCall>{AdCall::Start(false)});
    ads.SignalInitialised();
    EXPECT_EQ(ads.Calls(), (std::vector<AdCall>{AdCall::Start(false), AdCall::RewardedVideo(4)}));
    AdService::UseBackend(nullptr);
}

TEST(AdServiceStartTest, WithoutABackendCallsGoNowhere) {
    adsdk::RecordingAds earlier(true);
    AdService::UseBackend(&earlier);
    AdService::DisplayBanner();
    AdService::UseBackend(nullptr);
    AdService::StartService(true);
    AdService::DisplayBanner();
    AdService::DisplayInterstitial(0);
    // Four requests go past the third, so the counted case is tried without a backend too.
    for (int i = 0; i < 4; ++i)
        AdService::RequestInterstitial(1);
    AdService::DismissLargeBanner();
    AdService::PreloadRewardedVideo(4);
    earlier.SignalInitialised();
    EXPECT_EQ(earlier.Calls(), std::vector<AdCall>{AdCall::Banner(0)})
        << "a detached service hears nothing, not even the start's initialised handler";
}

} // namespace
