#pragma once

#include <cstdint>

namespace adsdk {
class AdBackend;
}

// The game's ad boundary, callable from any scene. Every call is fire-and-forget: no caller
// learns whether an ad was available or shown. Placements: 0 main menu (and every third
// counted request), 1 selection scenes, 2 pause, 3 failure, 4 success, 5 next level.
class AdService {
public:
    AdService() = delete;

    // The ad service behind the boundary, chosen by the app once at start-up; it also
    // begins the counted sequence at 0, as a process start does. Null: calls go nowhere.
    static void UseBackend(adsdk::AdBackend* backend);

    // Registers the initialised handler (which preloads rewarded video 4), then starts the
    // service with the player's consent to personalised ads. Once per run: the service is
    // started for the whole process, so later calls (a menu visited again) do nothing.
    static void StartService(bool consent);
    // Whether StartService has run since the backend was chosen (the process started).
    static bool IsStarted();
    // The standard banner of placement 0.
    static void DisplayBanner();
    // Hides and discards the large banner, if one is showing.
    static void DismissLargeBanner();
    // The interstitial of `placement`, shown directly; leaves the count alone.
    static void DisplayInterstitial(int placement);
    // A counted request: every third one of the run shows placement 0 instead.
    static void RequestInterstitial(int placement);
    // Loads a rewarded video in advance; the game never shows it.
    static void PreloadRewardedVideo(int placement);

private:
    static adsdk::AdBackend* backend_;
    static std::int32_t counter_; // counted requests since the last one that showed placement 0
    static bool started_;         // StartService has run in this process
};
