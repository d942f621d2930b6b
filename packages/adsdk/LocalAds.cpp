/*
 * Answers each ad call by appending its AdCall record to the log file; Start also notifies the
 * stored handler.
 */
#include "packages/adsdk/LocalAds.h"

namespace adsdk {

void LocalAds::OnInitialised(std::function<void()> handler) {
    onInitialised_ = std::move(handler);
}

void LocalAds::Start(bool consent) {
    file_.Append(AdCall::Start(consent).ToJson());
    // Runs after the append, so ads requested by the handler are logged below the start. A handler
    // registered after Start waits for another Start.
    if (onInitialised_)
        onInitialised_();
}

void LocalAds::ShowBanner(int placement) {
    file_.Append(AdCall::Banner(placement).ToJson());
}

void LocalAds::DismissLargeBanner() {
    file_.Append(AdCall::DismissLargeBanner().ToJson());
}

void LocalAds::ShowInterstitial(int placement, int requested) {
    file_.Append(AdCall::Interstitial(placement, requested).ToJson());
}

void LocalAds::PreloadRewardedVideo(int placement) {
    file_.Append(AdCall::RewardedVideo(placement).ToJson());
}

} // namespace adsdk
