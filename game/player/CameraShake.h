#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {
template <class T> class TypeBuilder;
class World;
} // namespace engine

// Shakes whichever camera is the main one when something blows up near the player: a
// trauma of 0..1 that blasts add and time drains, moving the drawn view (Camera::shake) by up
// to `maxOffset` x trauma². Game code that projects through the camera never sees the shake.
class CameraShake : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraShake";
    static void Describe(engine::TypeBuilder<CameraShake>& type);

    float maxOffset = 0.45f; // world units at full trauma
    float recovery = 1.6f;   // trauma drained per game second
    float frequency = 17.0f; // shakes per second

    float Trauma() const { return trauma_; }
    // Adds `amount` (clamped so the trauma stays within 0..1).
    void AddTrauma(float amount);
    // A blast of `strength` (0..1 at its centre) at `at`, felt by the player within `radius`
    // world units of the active form, fading with distance; tells the scene's shake, if any.
    // `known`, when given, keeps the shake found for the caller's next blast.
    static void Blast(engine::World& world, engine::Vector3 at, float strength, float radius,
                      engine::Ref<CameraShake>* known = nullptr);

    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Camera* MainCamera() const;
    void Settle();

    float trauma_ = 0.0f;
    float phase_ = 0.0f;
    engine::Ref<engine::Camera> shaken_;
};
