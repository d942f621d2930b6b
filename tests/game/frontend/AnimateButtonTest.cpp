/*
 * Tests a trigger zone that switches a button's attention animation on while a body is inside and
 * the soldier beside it lives. The trigger callbacks are called directly with a collider, so the
 * positions of the bodies play no part in who counts as inside; frames are run between the calls
 * and the checks.
 */
#include "game/frontend/AnimateButton.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/opponents/SoldierStage.h"

#include <gtest/gtest.h>

namespace {

using opponents_test::SoldierStage;

// A static trigger box near a soldier, the transform button with its attention animation
// (off), and a body that walks in and out.
struct HintStage : SoldierStage {
    engine::GameObject& button = Object("TransformButton");
    engine::Animator& attention = button.AddComponent<engine::Animator>();
    engine::BoxCollider* zone = nullptr;
    Patrol* soldier = nullptr;

    AnimateButton& Hint() {
        // The animation starts switched off, so finding it enabled later means the hint did it.
        attention.SetEnabled(false);
        soldier = &Soldier({0, 0, 20});
        // Built detached so that its fields are set before the world adopts it and its components
        // start.
        auto hint = world.CreateDetached("Hint");
        zone = &hint->AddComponent<engine::BoxCollider>();
        zone->SetIsTrigger(true);
        auto& animate = hint->AddComponent<AnimateButton>();
        animate.transformationButton = &button;
        animate.parentGameobject = &soldier->Owner();
        return *world.Adopt(std::move(hint)).GetComponent<AnimateButton>();
    }
};

TEST(AnimateButtonTest, PulsesWhileABodyIsInsideAndStopsWhenItLeaves) {
    HintStage s;
    AnimateButton& hint = s.Hint();
    s.Robot({0, 0, 100});
    engine::Collider& body = *s.punch->GetComponent<engine::SphereCollider>();
    hint.OnTriggerEnter(body);
    s.Frames(1);
    EXPECT_TRUE(s.attention.Enabled());
    hint.OnTriggerExit(body);
    // No frame is run before this check: leaving must stop the animation at once.
    EXPECT_FALSE(s.attention.Enabled());
}

TEST(AnimateButtonTest, StopsWhenTheSoldierDiesAndStaysOffAfterItsControllerIsGone) {
    HintStage s;
    AnimateButton& hint = s.Hint();
    s.Robot({0, 0, 100});
    engine::Collider& body = *s.punch->GetComponent<engine::SphereCollider>();
    hint.OnTriggerEnter(body);
    s.soldier->OnHit();
    s.Frames(1);
    EXPECT_FALSE(s.attention.Enabled());
    hint.OnTriggerEnter(body); // the soldier's controller has gone with its death
    s.Frames(1);
    EXPECT_FALSE(s.attention.Enabled());
}

} // namespace
