/*
 * Binds the sound references to their reflected names; data must use these exact spellings,
 * CoundDownSFX included.
 */
#include "game/level/SFX_Objects.h"

#include "engine/core/Reflection.h"

void SFX_Objects::Describe(engine::TypeBuilder<SFX_Objects>& type) {
    type.Field("Background_SFX", &SFX_Objects::Background_SFX);
    type.Field("FXAudioSource", &SFX_Objects::FXAudioSource);
    type.Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX);
    type.Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX);
    type.Field("CoundDownSFX", &SFX_Objects::CoundDownSFX);
}
