#pragma once

#include "engine/platform/JsonLinesLog.h"
#include "packages/adsdk/AdBackend.h"
#include "packages/adsdk/AdCall.h"

#include <filesystem>
#include <functional>

namespace adsdk {

// The default ad service: shows nothing and sends nothing. Each call is appended to a log
// file as one JSON line; the service reports itself initialised as soon as it starts.
class LocalAds : public AdBackend {
public:
    static constexpr const char* DefaultFileName = "ads.jsonl"; // in the data directory

    // `log` receives a write failure, once; may be null.
    LocalAds(std::filesystem::path file, engine::Logger* log) : file_(std::move(file), log) {}

    void OnInitialised(std::function<void()> handler) override;
    void Start(bool consent) override;
    void ShowBanner(int placement) override;
    void DismissLargeBanner() override;
    void ShowInterstitial(int placement, int requested) override;
    void PreloadRewardedVideo(int placement) override;

    const std::filesystem::path& File() const { return file_.File(); }

private:
    engine::JsonLinesLog file_;
    std::function<void()> onInitialised_;
};

} // namespace adsdk
