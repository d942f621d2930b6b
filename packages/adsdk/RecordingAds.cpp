/*
 * Keeps ad calls in memory in call order and writes them to the report.
 */
#include "packages/adsdk/RecordingAds.h"

namespace adsdk {

void RecordingAds::Start(bool consent) {
    // Recorded before the notification, so calls made by the handler follow it in the list.
    calls_.push_back(AdCall::Start(consent));
    if (initialiseAtStart_)
        SignalInitialised();
}

void RecordingAds::SignalInitialised() {
    if (onInitialised_)
        onInitialised_();
}

void RecordingAds::AddToReport(nlohmann::json& report) const {
    // Made an array explicitly, so no calls give [] rather than null.
    nlohmann::json calls = nlohmann::json::array();
    for (const auto& call : calls_)
        calls.push_back(call.ToJson());
    report["adRequests"] = std::move(calls);
}

} // namespace adsdk
