/*
 * Switches the button's animator on and off from trigger events, while Update switches it off
 * again once the soldier is dead or gone.
 */
#include "game/frontend/AnimateButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "game/level/LevelManager.h"
#include "game/opponents/Patrol.h"

void AnimateButton::Describe(engine::TypeBuilder<AnimateButton>& type) {
    type.Field("transformationButton", &AnimateButton::transformationButton)
        .Field("parentGameobject", &AnimateButton::parentGameobject);
}

void AnimateButton::Awake() {
    if (!transformationButton)
        transformationButton = LevelManager::Instance()->TransformButton;
    // Remembered now because a missing Patrol later is ambiguous: it means a dead soldier only if
    // there was one at the start.
    guardsSoldier_ = parentGameobject && parentGameobject->GetComponent<Patrol>();
}

void AnimateButton::OnTriggerEnter(engine::Collider&) {
    Animate(true);
}

void AnimateButton::OnTriggerExit(engine::Collider&) {
    Animate(false);
}

void AnimateButton::Update() {
    // A dead soldier's controller is soon removed and its body later: both end the call.
    const engine::GameObject* soldier = parentGameobject.Get();
    const Patrol* patrol = soldier ? soldier->GetComponent<Patrol>() : nullptr;
    // Runs at every update, so it also overrules a body that enters the volume after the soldier's
    // death.
    if ((patrol && patrol->isDead) || (guardsSoldier_ && !patrol))
        Animate(false);
}

void AnimateButton::OnDestroy() {
    // No exit event may follow once the volume is destroyed, so the animation is stopped here.
    Animate(false);
}

void AnimateButton::Animate(bool on) {
    if (engine::GameObject* button = transformationButton.Get())
        if (auto* animation = button->GetComponent<engine::Animator>())
            animation->SetEnabled(on);
}
