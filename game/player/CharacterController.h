#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/player/FlyingChar.h"
#include "game/player/Humanoid.h"
#include "game/player/PlayerType.h"

namespace engine {
template <class T> class TypeBuilder;
class Animator;
class Rigidbody;
} // namespace engine

// A plain character mover in world axes (horizontal input along x, vertical along z), at
// Human.Speed, unless the animation moves the character itself. The robot does not use it.
class CharacterController : public engine::Component {
public:
    static constexpr const char* TypeName = "CharacterController";
    static void Describe(engine::TypeBuilder<CharacterController>& type);

    Humanoid Human;
    FlyingChar Flyingchar;
    PlayerType Type = PlayerType::Humanoid;
    engine::Ref<engine::Rigidbody> Rb;  // own body, taken at creation
    engine::Ref<engine::Animator> Anim; // own animation, taken at creation
    int GroundLayer = 0;                // layer mask kept for a bounded ground test

private:
    engine::Vector3 MoveInputs;  // (raw horizontal, 0, raw vertical) of the last step
    float GroundDistance = 0.0f; // reach kept for a bounded ground test

public:
    void Awake() override;
    void FixedUpdate() override;

    engine::Vector3 LastInputs() const { return MoveInputs; }
    float GroundReach() const { return GroundDistance; }

private:
    // A ray straight down from the object, unbounded, on the default layers.
    bool IsGrounded() const;
    void Jump() const;
};
