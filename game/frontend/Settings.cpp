#include "game/frontend/Settings.h"

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/Volume.h"

void Settings::Start() {
    SetSound();
}

void Settings::SetSound() {
    engine::SettingsStore& store = Preferences::Store();
    store.SetFloat(StoredKeys::Music, music->Value());
    store.SetFloat(StoredKeys::Sound, sound->Value());
    // No save on exit: a level the player set must survive a kill.
    store.Flush();
    for (Volume* volume : GetWorld().FindObjectsOfType<Volume>())
        volume->SetVolumeMusic();
}

void Settings::Describe(engine::TypeBuilder<Settings>& type) {
    type.Field("music", &Settings::music)
        .Field("sound", &Settings::sound)
        .Operation("SetSound", &Settings::SetSound);
}
