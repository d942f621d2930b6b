#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace adsdk {

// One call the game made on the ad service, as logs and reports list it, named after the
// game's operation: StartService, DisplayBanner, DismissLargeBanner, DisplayInterstitial,
// RequestInterstitial, PreloadRewardedVideo.
struct AdCall {
    std::string call;
    int placement = -1;   // the placement asked for; -1 when the call has none
    int shown = -1;       // interstitials: the placement actually shown; else -1
    bool consent = false; // StartService only

    static AdCall Start(bool consent) { return {"StartService", -1, -1, consent}; }
    static AdCall Banner(int placement) { return {"DisplayBanner", placement, -1, false}; }
    static AdCall DismissLargeBanner() { return {"DismissLargeBanner", -1, -1, false}; }
    static AdCall Interstitial(int placement, int requested);
    static AdCall RewardedVideo(int placement) { return {"PreloadRewardedVideo", placement, -1, false}; }

    // Only the members the call has: {"call": "RequestInterstitial", "placement": 4, "shown": 0}.
    nlohmann::json ToJson() const;

    friend bool operator==(const AdCall&, const AdCall&) = default;
};

} // namespace adsdk
