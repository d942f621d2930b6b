#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
class Camera;
class ParticleSystem;
} // namespace engine

// The truck's gun: while fire is held (one trigger state shared by every vehicle gun) a ray
// from rayCastPos hurts a soldier-carrying collider tagged "Enemy" by 5 a frame, and a volley
// of bullets and muzzle flash goes out every 0.15 s, aimed along `cam`. Its fire button is
// shown while the truck is.
class BikeController : public engine::Component {
public:
    static constexpr const char* TypeName = "BikeController";
    static void Describe(engine::TypeBuilder<BikeController>& type);

    std::vector<engine::Ref<engine::ParticleSystem>> bullets; // only the first is used
    engine::Ref<engine::ParticleSystem> muzzle;
    engine::Ref<engine::GameObject> rayCastPos; // origin and direction of the hit ray
    engine::Ref<engine::Camera> cam;            // its forward aims the bullets
    engine::Ref<engine::AudioClip> fireSound;   // put into gunSound at start
    engine::Ref<engine::AudioSource> gunSound;  // own source, taken at start
    engine::Ref<engine::GameObject> fireButton; // optional: shown with the truck, hidden without it
    engine::RaycastHit hit;                     // the last hit ray

    // The trigger state of every vehicle gun at once.
    static inline bool shootFire = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // A fire button: pressed true, released false, for every vehicle gun.
    void Fire(bool check);
    // One volley now, with its sound.
    void FireBullet();

    bool ShootFire() const { return shootFire; }

private:
    void Volley();
    void ShowButton(bool shown);
};
