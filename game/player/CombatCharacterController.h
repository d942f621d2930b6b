#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactHandler.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T> class TypeBuilder;
class Animator;
class Rigidbody;
class Slider;
} // namespace engine

// The robot: walks on its rigid body relative to its heading, which follows the camera;
// applies its own gravity; counts as grounded only while it keeps touching ground; punches
// and kicks with timed hit volumes. Its object is "Torvane 3rd Person Combat Player".
class CombatCharacterController : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "CombatCharacterController";
    static void Describe(engine::TypeBuilder<CombatCharacterController>& type);

    float walkSpeed = 6.0f;                        // target ground speed at full deflection, units/s
    float gravity = 10.0f;                         // own downward acceleration, units/s^2
    float maxVelocityChange = 10.0f;               // bound per step on the x and on the z correction, units/s
    bool onlyJumpOnUntagged = true;                // only untagged objects count as ground
    engine::Ref<engine::Slider> staminaBar;        // optional; else the object named "StaminaBar"
    engine::Ref<engine::GameObject> Camera;        // its forward, flattened, is the robot's heading
    engine::Ref<engine::GameObject> PunchCollider; // carries the punch's sphere trigger
    engine::Ref<engine::GameObject> KickCollider;  // carries the kick's sphere trigger
    engine::Ref<engine::GameObject> PunchEffect;   // shown by the opponent a punch lands on
    engine::Ref<engine::GameObject> KickEffect;    // shown by the opponent a kick lands on
    engine::Ref<engine::AudioSource> PunchSound;
    engine::Ref<engine::AudioSource> KickSound;
    engine::Ref<engine::GameObject> effect;   // ground impact, shown by GroundEffect
    engine::Ref<engine::Template> power1;     // the power attack, copied by PowerEffect
    engine::Ref<engine::GameObject> powerPos; // where power attacks are placed
    bool IsKick = false;                      // from the start of a kick to the end of its sequence

private:
    float stamina = 1.0f;           // 0..1
    bool grounded = false;          // ground contact reported since the last movement step
    engine::Vector3 velocity;       // body velocity read at the last movement step
    engine::Vector3 velocityChange; // correction applied at the last movement step
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> Anim;

public:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    // A hidden robot's attack sequences are over for good, so it drops every attack it was in.
    void OnDisable() override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Button and animation-event operations.
    void Jump();         // fires "JumpLong"; the clip does the rest
    void Power1();       // fires "Power1"
    void GroundEffect(); // shows `effect`
    void PowerEffect();  // a new copy of power1 at powerPos
    void Kick();
    void Punch();

    float Stamina() const { return stamina; }
    bool Grounded() const { return grounded; }
    engine::Vector3 Velocity() const { return velocity; }
    engine::Vector3 VelocityChange() const { return velocityChange; }
    engine::Ref<engine::Rigidbody> Body() const { return rb; }
    engine::Ref<engine::Animator> Animation() const { return Anim; }

private:
    void ResetAttacks();
    engine::Routine KickAnimCompleted();
    engine::Routine PunchAnimCompleted();
};
