/*
 * Builds the log record of an interstitial and turns call records into JSON, leaving out members
 * that do not apply.
 */
#include "packages/adsdk/AdCall.h"

#include "packages/adsdk/AdBackend.h"

namespace adsdk {

AdCall AdCall::Interstitial(int placement, int requested) {
    // (3, NotCounted) gives placement 3 and shown 3; (0, 4) gives placement 4 and shown 0.
    if (requested == AdBackend::NotCounted)
        return {"DisplayInterstitial", placement, placement, false};
    return {"RequestInterstitial", requested, placement, false};
}

nlohmann::json AdCall::ToJson() const {
    nlohmann::json out = {{"call", call}};
    if (call == "StartService")
        out["consent"] = consent;
    // Placement 0 is a real one and is written; only negative values are left out.
    if (placement >= 0)
        out["placement"] = placement;
    if (shown >= 0)
        out["shown"] = shown;
    return out;
}

} // namespace adsdk
