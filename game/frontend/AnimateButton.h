#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// On a trigger volume around a soldier: while a body is inside, the transform button plays
// its attention animation (its animation controller is enabled); it stops when the body
// leaves or the soldier is dead.
class AnimateButton : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "AnimateButton";
    static void Describe(engine::TypeBuilder<AnimateButton>& type);

    engine::Ref<engine::GameObject>
        transformationButton; // the transform button, with an animation controller; unset: the level driver's
    engine::Ref<engine::GameObject> parentGameobject; // the soldier

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Animate(bool on);

    bool guardsSoldier_ = false; // parentGameobject carried a soldier at creation
};
