/*
 * Forwards the game's ad calls to one chosen backend and keeps two pieces of state for the whole
 * process: whether the service was started and how many counted requests have passed. UseBackend
 * belongs before the other calls, because it resets both.
 */
#include "game/services/AdService.h"

#include "packages/adsdk/AdBackend.h"

adsdk::AdBackend* AdService::backend_ = nullptr;
std::int32_t AdService::counter_ = 0;
bool AdService::started_ = false;

void AdService::UseBackend(adsdk::AdBackend* backend) {
    backend_ = backend;
    counter_ = 0;
    started_ = false;
}

bool AdService::IsStarted() {
    return started_;
}

void AdService::StartService(bool consent) {
    if (started_)
        return;
    // Set even without a backend, so the consent prompt still sees the service as started and does
    // not ask again.
    started_ = true;
    if (backend_ == nullptr)
        return;
    // The handler is registered before Start, so an initialisation that finishes during Start
    // still finds it.
    backend_->OnInitialised([] { PreloadRewardedVideo(4); });
    backend_->Start(consent);
}

void AdService::DisplayBanner() {
    if (backend_ != nullptr)
        backend_->ShowBanner(0);
}

void AdService::DismissLargeBanner() {
    if (backend_ != nullptr)
        backend_->DismissLargeBanner();
}

void AdService::DisplayInterstitial(int placement) {
    if (backend_ != nullptr)
        backend_->ShowInterstitial(placement, adsdk::AdBackend::NotCounted);
}

void AdService::RequestInterstitial(int placement) {
    counter_ += 1;
    int shown = placement;
    // Three requests for placement 2 show 2, 2 and then 0; the backend is also given the requested
    // 2 each time.
    if (counter_ == 3) {
        shown = 0;
        counter_ = 0;
    }
    if (backend_ != nullptr)
        backend_->ShowInterstitial(shown, placement);
}

void AdService::PreloadRewardedVideo(int placement) {
    if (backend_ != nullptr)
        backend_->PreloadRewardedVideo(placement);
}
