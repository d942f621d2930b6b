/*
 * Links the consent panel to the stored answer and to the ad service. Start decides from the
 * service's state and the stored key whether the panel is needed. Both answer buttons go through
 * Answer, which stores, starts and hides in that order, and both link buttons go through Open. The
 * panel is looked up at each use, so no pointer to it is kept.
 */
#include "game/services/ConsentPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"
#include "game/services/AdService.h"
#include "game/services/ServicesConfig.h"

void ConsentPrompt::Start() {
    // The service is started once a run, by the first answer (or the stored one): coming
    // back to the menu neither asks again nor starts it again.
    if (AdService::IsStarted()) {
        Panel().SetActive(false);
        return;
    }
    // A missing key and a stored refusal both read as 0 and show the panel; only a nonzero value
    // starts the service unasked.
    if (Preferences::Store().GetInt(StoredKeys::ConsentAccepted, 0) != 0) {
        Panel().SetActive(false);
        AdService::StartService(true);
    } else {
        Panel().SetActive(true);
    }
}

void ConsentPrompt::Accept() {
    Answer(true);
}

void ConsentPrompt::Refuse() {
    Answer(false);
}

void ConsentPrompt::Answer(bool accepted) {
    engine::SettingsStore& store = Preferences::Store();
    store.SetInt(StoredKeys::ConsentAccepted, accepted ? 1 : 0);
    // The answer must outlive a crash or a kill; there is no save on exit.
    store.Flush();
    // Only the first answer of a run reaches the service. A later one would still change the
    // stored value, but StartService returns early once started.
    AdService::StartService(accepted);
    Panel().SetActive(false);
}

void ConsentPrompt::OpenPrivacy() {
    Open(&ServicesConfig::developerPage, "privacy");
}

void ConsentPrompt::OpenTerms() {
    Open(&ServicesConfig::termsAndConditions, "terms");
}

// The link comes as a pointer to a ServicesConfig member, so the caller needs no configuration
// object and its absence is handled here, once for both links.
void ConsentPrompt::Open(std::string ServicesConfig::*link, const char* what) {
    auto* config = GetWorld().GetSystem<ServicesConfig>();
    auto* platform = GetWorld().GetSystem<engine::Platform>();
    if (config == nullptr || platform == nullptr) {
        // When both systems are absent, the message names only the services configuration.
        GetWorld().Log().Error(std::string("ConsentPrompt: the ") + what +
                               " link is not opened: the app set up no " +
                               (config == nullptr ? "services configuration" : "platform"));
        return;
    }
    platform->OpenUrl(config->*link);
}

// Throws instead of returning null, so callers use the result unchecked. The panel is found by
// position, so another child placed before it would be shown and hidden in its stead.
engine::GameObject& ConsentPrompt::Panel() const {
    engine::GameObject* panel = Owner().Child(0);
    if (panel == nullptr)
        throw engine::MissingReferenceError("ConsentPrompt on '" + Owner().Name() +
                                            "' has no first child: the prompt panel is missing");
    return *panel;
}

void ConsentPrompt::Describe(engine::TypeBuilder<ConsentPrompt>& type) {
    type.Operation("Accept", &ConsentPrompt::Accept)
        .Operation("Refuse", &ConsentPrompt::Refuse)
        .Operation("OpenPrivacy", &ConsentPrompt::OpenPrivacy)
        .Operation("OpenTerms", &ConsentPrompt::OpenTerms);
}
