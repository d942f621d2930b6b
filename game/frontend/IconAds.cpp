/*
 * Start launches SwapIcons as a coroutine, which either swaps the icons after a wait or records
 * the first launch, depending on the stored FirstTime flag. ClickOnAd is separate and passes its
 * link straight to the platform.
 */
#include "game/frontend/IconAds.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/FrontendSystems.h"

#include <stdexcept>

void IconAds::Start() {
    StartCoroutine(SwapIcons());
}

engine::Routine IconAds::SwapIcons() {
    engine::SettingsStore& store = Preferences::Store();
    // A key that was never stored reads as 0, so a fresh store takes the else branch.
    if (store.GetInt(StoredKeys::FirstTime, 0) == 1) {
        // Suspends this coroutine alone; the small icons stay up meanwhile.
        co_await engine::Wait(3.0f);
        smalIconAds->SetActive(false);
        engine::GameObject* first = Owner().Child(0);
        if (first == nullptr)
            throw engine::MissingReferenceError("IconAds on '" + Owner().Name() +
                                                "' has no child to show in place of the small icon ads");
        first->SetActive(true);
    } else {
        store.SetInt(StoredKeys::FirstTime, 1);
        // Flushed at once so the flag is kept even if the app is killed soon after.
        store.Flush();
    }
}

void IconAds::ClickOnAd(std::string path) {
    frontend::Device(GetWorld()).OpenUrl(path);
}

void IconAds::Describe(engine::TypeBuilder<IconAds>& type) {
    type.Field("smalIconAds", &IconAds::smalIconAds).Operation("ClickOnAd", &IconAds::ClickOnAd);
}
