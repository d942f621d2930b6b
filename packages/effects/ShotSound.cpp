/*
 * Plays a sound when the play count of `shots` has changed since the last look; several plays
 * between two looks give one sound.
 */
#include "packages/effects/ShotSound.h"

#include "engine/core/Reflection.h"

namespace effects {

void ShotSound::Describe(engine::TypeBuilder<ShotSound>& type) {
    type.Field("shots", &ShotSound::shots).Field("sound", &ShotSound::sound);
}

void ShotSound::Start() {
    // Takes the current count as the baseline, so earlier plays stay silent.
    heard_ = shots->Plays();
}

void ShotSound::LateUpdate() {
    const int plays = shots->Plays();
    if (plays == heard_)
        return;
    heard_ = plays;
    sound->Play();
}

} // namespace effects
