#include "game/frontend/Settings.h"

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/Volume.h"

void Settings::Start() {
    // The sliders show the stored levels; their positions in the scene are no player's
    // choice and are not stored. Without notifying: a slider's change handler stores both
    // sliders, and the other one is not set yet.
    engine::SettingsStore& store = Preferences::Store();
    music->SetValueWithoutNotify(store.HasKey(StoredKeys::Music) ? store.GetFloat(StoredKeys::Music, 0.0f)
                                                                 : Volume::FirstLaunchLevel);
    sound->SetValueWithoutNotify(store.HasKey(StoredKeys::Sound) ? store.GetFloat(StoredKeys::Sound, 0.0f)
                                                                 : Volume::FirstLaunchLevel);
    for (Volume* volume : GetWorld().FindObjectsOfType<Volume>())
        volume->SetVolumeMusic();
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
