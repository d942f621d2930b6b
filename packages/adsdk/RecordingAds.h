#pragma once

#include "engine/core/ReportSource.h"
#include "engine/core/System.h"
#include "packages/adsdk/AdBackend.h"
#include "packages/adsdk/AdCall.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace adsdk {

// The ad service for tests and scenarios: keeps every call in order and lists them in the
// report under "adRequests". Added to the World as a system so the report finds it.
class RecordingAds : public AdBackend, public engine::System, public engine::ReportSource {
public:
    // `initialiseAtStart`: the initialised notification comes inside Start; when false it
    // waits for SignalInitialised.
    explicit RecordingAds(bool initialiseAtStart = true) : initialiseAtStart_(initialiseAtStart) {}

    void OnInitialised(std::function<void()> handler) override { onInitialised_ = std::move(handler); }
    void Start(bool consent) override;
    void ShowBanner(int placement) override { calls_.push_back(AdCall::Banner(placement)); }
    void DismissLargeBanner() override { calls_.push_back(AdCall::DismissLargeBanner()); }
    void ShowInterstitial(int placement, int requested) override {
        calls_.push_back(AdCall::Interstitial(placement, requested));
    }
    void PreloadRewardedVideo(int placement) override { calls_.push_back(AdCall::RewardedVideo(placement)); }

    // Sends the initialised notification to the registered handler, if any.
    void SignalInitialised();

    const std::vector<AdCall>& Calls() const { return calls_; }
    void AddToReport(nlohmann::json& report) const override;

private:
    bool initialiseAtStart_;
    std::function<void()> onInitialised_;
    std::vector<AdCall> calls_;
};

} // namespace adsdk
