/*
 * Drives the recording and the local ad backends through the same sequence of calls and compares
 * both with one expected list. The recording one keeps its calls in memory and copies them into a
 * report, while the local one writes a JSON line for each to a file.
 */
#include "packages/adsdk/LocalAds.h"
#include "packages/adsdk/RecordingAds.h"
#include "tests/engine/store/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace adsdk {
namespace {

using Json = nlohmann::json;

// One of each call, the way the game's boundary makes them.
void MakeEveryCall(AdBackend& ads, std::vector<std::string>& initialised) {
    // Registered before Start so that the callback is in place when the service comes up. It
    // leaves no entry of its own: eight calls here give seven in kEveryCall.
    ads.OnInitialised([&] { initialised.push_back("initialised"); });
    ads.Start(true);
    ads.ShowBanner(0);
    // The first argument is recorded as "shown" and the second as "placement". NotCounted instead
    // gives a DisplayInterstitial entry with placement 0.
    ads.ShowInterstitial(0, AdBackend::NotCounted);
    ads.DismissLargeBanner();
    ads.ShowInterstitial(1, 1);
    ads.ShowInterstitial(0, 4);
    ads.PreloadRewardedVideo(4);
}

const Json kEveryCall = Json::array({
    {{"call", "StartService"}, {"consent", true}},
    {{"call", "DisplayBanner"}, {"placement", 0}},
    {{"call", "DisplayInterstitial"}, {"placement", 0}, {"shown", 0}},
    {{"call", "DismissLargeBanner"}},
    {{"call", "RequestInterstitial"}, {"placement", 1}, {"shown", 1}},
    {{"call", "RequestInterstitial"}, {"placement", 4}, {"shown", 0}},
    {{"call", "PreloadRewardedVideo"}, {"placement", 4}},
});

TEST(AdBackendsTest, TheRecordingServiceListsEveryCallInOrderInTheReport) {
    RecordingAds ads;
    std::vector<std::string> initialised;
    MakeEveryCall(ads, initialised);
    EXPECT_EQ(initialised.size(), 1u);

    Json report = Json::object();
    ads.AddToReport(report);
    EXPECT_EQ(report["adRequests"], kEveryCall);
    EXPECT_EQ(ads.Calls().size(), kEveryCall.size());
}

TEST(AdBackendsTest, TheRecordingServiceCanHoldBackItsInitialisedNotification) {
    RecordingAds ads(false);
    std::vector<std::string> initialised;
    ads.OnInitialised([&] { initialised.push_back("initialised"); });
    ads.Start(false);
    EXPECT_TRUE(initialised.empty());
    // With false given to the constructor, Start alone notifies nobody; the callback waits for
    // this call.
    ads.SignalInitialised();
    EXPECT_EQ(initialised.size(), 1u);
}

TEST(AdBackendsTest, TheLocalServiceAppendsEveryCallAsAJsonLine) {
    engine::test::ScratchDir dir;
    LocalAds ads(dir / LocalAds::DefaultFileName, nullptr);
    std::vector<std::string> initialised;
    MakeEveryCall(ads, initialised);
    EXPECT_EQ(initialised.size(), 1u);

    Json lines = Json::array();
    // The backend is still alive here, so its lines must reach the file without waiting for its
    // destructor.
    std::ifstream in(ads.File());
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    EXPECT_EQ(lines, kEveryCall);
}

} // namespace
} // namespace adsdk
