/*
 * Mixes looping engine clips from the vehicle's speed. Update eases revs_ towards speed over
 * topSpeed, then sets each band to its ceiling times the overall loudness times its BandVolume
 * share.
 */
#include "packages/vehicle/EngineSound.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

void EngineSound::Describe(engine::TypeBuilder<EngineSound>& type) {
    type.Field("vehicle", &EngineSound::vehicle)
        .Field("bands", &EngineSound::bands)
        .Field("topSpeed", &EngineSound::topSpeed)
        .Field("idleVolume", &EngineSound::idleVolume)
        .Field("fullVolume", &EngineSound::fullVolume)
        .Field("response", &EngineSound::response);
}

// A triangle one band wide on either side: with 3 bands and revs 0.75, `at` is 1.5, so bands 1 and
// 2 play at 0.5 and band 0 is silent.
float EngineSound::BandVolume(int band, int count, float revs) {
    if (count <= 1)
        return band == 0 ? 1.0f : 0.0f;
    const float at = std::clamp(revs, 0.0f, 1.0f) * static_cast<float>(count - 1);
    return std::max(0.0f, 1.0f - std::abs(at - static_cast<float>(band)));
}

void EngineSound::Update() {
    const float speed = vehicle ? std::abs(vehicle->Speed()) : 0.0f;
    const float target = topSpeed > 0.0f ? std::min(speed / topSpeed, 1.0f) : 0.0f;
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float step = std::clamp(response * GetWorld().Time().deltaTime, 0.0f, 1.0f);
    revs_ += (target - revs_) * step;
    const float loudness = idleVolume + (fullVolume - idleVolume) * revs_;
    const int count = static_cast<int>(bands.size());
    if (levels_.size() != bands.size()) {
        levels_.clear();
        // An absent band still takes a slot, which keeps levels_ and bands on the same indices.
        for (const engine::Ref<engine::AudioSource>& band : bands)
            levels_.push_back(band ? band->Volume() : 1.0f);
    }
    for (int i = 0; i < count; ++i) {
        engine::AudioSource* source = bands[static_cast<std::size_t>(i)].Get();
        if (!source)
            continue;
        // A fall to exactly 0 is passed on however small, so a faded band ends silent.
        const float volume = levels_[static_cast<std::size_t>(i)] * loudness * BandVolume(i, count, revs_);
        // Small changes are not worth a call into the mixer.
        if (std::abs(source->Volume() - volume) > 0.01f || (volume == 0.0f && source->Volume() != 0.0f))
            source->SetVolume(volume);
    }
}

} // namespace vehicle
