#include "game/frontend/Volume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"

void Volume::Start() {
    engine::SettingsStore& store = Preferences::Store();
    store.SetFloat(StoredKeys::Music, 0.5f);
    store.SetFloat(StoredKeys::Sound, 0.5f);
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
