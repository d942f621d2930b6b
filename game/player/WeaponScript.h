#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
template <class T> class TypeBuilder;
class Camera;
class ParticleSystem;
} // namespace engine

// The robot's gun: every frame a sphere sweep ahead of the robot locks on the living
// opponent it meets, and the crosshair marks the lock on the screen (or rests near the
// middle); while the fire button is held the Bullet particles fire at most FireRate times a
// second, at the lock or along the camera. "Fire3" runs the water jet.
class WeaponScript : public engine::Component {
public:
    static constexpr const char* TypeName = "WeaponScript";
    static void Describe(engine::TypeBuilder<WeaponScript>& type);

    engine::Ref<engine::GameObject> RayCastEmmitPoint; // origin and direction of the lock-on sweep
    engine::Ref<engine::AudioClip> FireSound;          // put into GunPlay at start
    engine::Ref<engine::AudioSource> GunPlay;          // own source, taken at start
    float FireRate = 15.0f;                            // shots per second
    engine::Ref<engine::ParticleSystem> Bullet;        // the gun; its particles are the bullets
    engine::Ref<engine::ParticleSystem> Water;         // the water jet; a sound sits on its object
    engine::Ref<engine::Camera> MyCamera;              // places the crosshair on the screen
    engine::Ref<engine::GameObject> CrossHair;         // the lock-on marker, a widget placed in screen pixels
    engine::Ref<engine::GameObject> Enemy;             // the locked opponent

    void Start() override;
    void Update() override;

    // The fire button: pressed true, released false.
    void StartShooting(bool shootCondition);
    // Starts (true) or stops (false) the water jet.
    void ThrowWater(bool Waterbool);
    // Fires when held and the rate allows.
    void Shoot();

    float NextTime() const { return NextTimeToFire; }
    bool Firing() const { return BulletFire; }
    // The crosshair's place, screen pixels from the bottom left (z: depth, world units).
    engine::Vector3 CrossHairPosition() const { return crossHairPixels_; }

private:
    void LockOn();
    void PlaceCrossHair(engine::Vector3 pixels);
    void RestCrossHair();
    engine::Camera& AimCamera() const;

    float NextTimeToFire = 0.0f; // game time before which no shot is fired, s
    bool BulletFire = false;     // fire button held
    engine::RaycastHit Hit;      // the last lock-on sweep
    engine::Vector3 crossHairPixels_;
};
