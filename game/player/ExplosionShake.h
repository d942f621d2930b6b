#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

class CameraShake;

// On a blast's effect: when it goes off, the player's camera shakes if the blast is near
// the active form (CameraShake::Blast).
class ExplosionShake : public engine::Component {
public:
    static constexpr const char* TypeName = "ExplosionShake";
    static void Describe(engine::TypeBuilder<ExplosionShake>& type);

    float strength = 0.9f; // trauma at the blast's centre, 0..1
    float radius = 35.0f;  // world units from the blast beyond which nothing is felt

    void OnEnable() override;

private:
    engine::Ref<CameraShake> shake_; // the scene's shake, found at the first blast
};
