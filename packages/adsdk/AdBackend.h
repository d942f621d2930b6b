#pragma once

#include <functional>

namespace adsdk {

// The ad-mediation service as the game's ad boundary sees it. Placements are the game's
// configured placement indices. Every call is fire-and-forget: nothing is returned.
class AdBackend {
public:
    // Marks an interstitial shown directly rather than through a counted request.
    static constexpr int NotCounted = -1;

    virtual ~AdBackend() = default;

    // Registers the handler for the service's initialised notification (replacing any earlier).
    virtual void OnInitialised(std::function<void()> handler) = 0;
    // Starts the service; `consent` chooses personalised (true) or non-personalised ads.
    virtual void Start(bool consent) = 0;
    virtual void ShowBanner(int placement) = 0;
    // Hides and discards the large banner if one is showing.
    virtual void DismissLargeBanner() = 0;
    // Shows the interstitial of `placement`; `requested` is the placement a counted request
    // asked for (it differs when the count turned it into placement 0), else NotCounted.
    virtual void ShowInterstitial(int placement, int requested) = 0;
    virtual void PreloadRewardedVideo(int placement) = 0;
};

} // namespace adsdk
