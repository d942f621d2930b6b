#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
template <class T> class TypeBuilder;
class ParticleSystem;
} // namespace engine

// A soldier's gun: each allowed shot (at most FireRate a second) aims the MuzzleFlash
// particle system 2 units above the active player form and plays it with the gun sound. The
// particles hurt through the damage dealer placed on MuzzleFlash.
class GunScript : public engine::Component {
public:
    static constexpr const char* TypeName = "GunScript";
    static void Describe(engine::TypeBuilder<GunScript>& type);

    engine::Ref<engine::ParticleSystem> MuzzleFlash; // the shots; its particles are the bullets
    float FireRate = 15.0f;                          // shots per second
    float NextTimeToFire = 0.0f;                     // game time before which no shot is fired, s
    engine::Ref<engine::AudioClip> FireSound;        // put into GunPlay at start
    engine::Ref<engine::AudioSource> GunPlay;        // own source, taken at start
    engine::Vector3 fwd;                             // the last aim point, world space

    void Start() override;

    // Fires when the rate allows; `check` is not used.
    void Shoot(bool check);
};
