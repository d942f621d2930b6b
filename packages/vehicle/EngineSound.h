#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

namespace vehicle {

class VehicleController;

// The truck's engine, rising in pitch with its speed. Our mixer plays clips at their own
// pitch, so the engine is a few looping clips of the same engine at rising revs (`bands`,
// lowest first), all playing at once: the speed crossfades between the two nearest, and the
// whole grows a little louder with the revs. Each band's volume as it stands at the first
// frame (the player's sound level, set by the scene as it starts) is the ceiling it is mixed
// under, so the engine follows the sound setting like every other effect.
class EngineSound : public engine::Component {
public:
    static constexpr const char* TypeName = "EngineSound";
    static void Describe(engine::TypeBuilder<EngineSound>& type);

    engine::Ref<VehicleController> vehicle;              // whose speed drives the revs
    std::vector<engine::Ref<engine::AudioSource>> bands; // looping engine clips, idle first
    float topSpeed = 25.0f;                              // units/s at which the last band plays alone
    float idleVolume = 0.55f;                            // loudness at a standstill, 0..1
    float fullVolume = 1.0f;                             // loudness at top speed, 0..1
    float response = 4.0f;                               // how fast the revs follow the speed, per second

    // The volume band `band` of `count` plays at for revs `revs` (0 standing, 1 at top speed).
    static float BandVolume(int band, int count, float revs);
    // The revs now, 0..1.
    float Revs() const { return revs_; }

    void Update() override;

private:
    float revs_ = 0.0f;
    std::vector<float> levels_; // each band's ceiling, taken at the first frame
};

} // namespace vehicle
