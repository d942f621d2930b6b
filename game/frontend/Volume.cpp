#include "game/frontend/Volume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"

void Volume::Start() {
    // Only a first launch has no levels yet: the player's own, once stored, are never
    // written over by a source starting (every scene load starts several).
    engine::SettingsStore& store = Preferences::Store();
    bool written = false;
    for (const char* key : {StoredKeys::Music, StoredKeys::Sound})
        if (!store.HasKey(key)) {
            store.SetFloat(key, FirstLaunchLevel);
            written = true;
        }
    if (written)
        store.Flush();
    SetVolumeMusic();
}

void Volume::SetVolumeMusic() {
    const char* key = music ? StoredKeys::Music : sound ? StoredKeys::Sound : nullptr;
    if (key == nullptr)
        return;
    engine::Ref<engine::AudioSource> source(Owner().GetComponent<engine::AudioSource>());
    source->SetVolume(Preferences::Store().GetFloat(key, 0.0f));
}

void Volume::Describe(engine::TypeBuilder<Volume>& type) {
    type.Field("music", &Volume::music)
        .Field("sound", &Volume::sound)
        .Operation("SetVolumeMusic", &Volume::SetVolumeMusic);
}
