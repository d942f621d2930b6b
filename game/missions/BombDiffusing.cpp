/*
 * Runs a bomb-defusing task, started when the player's robot enters the trigger. The entry handler
 * hides the marker child, takes the controls away, and places the robot at des. A coroutine then
 * runs the progress slider down, ends the cutscene view and counts the objective.
 */
#include "game/missions/BombDiffusing.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "game/level/LevelManager.h"
#include "game/missions/MissionLinks.h"

void BombDiffusing::Describe(engine::TypeBuilder<BombDiffusing>& type) {
    type.Field("once", &BombDiffusing::once)
        .Field("val", &BombDiffusing::val)
        .Field("des", &BombDiffusing::des)
        .Field("taskComplete", &BombDiffusing::taskComplete);
}

std::vector<std::string> BombDiffusing::MissingReferences() const {
    std::vector<std::string> missing;
    if (!des)
        missing.emplace_back("des");
    if (!taskComplete)
        missing.emplace_back("taskComplete");
    // OnTriggerEnter hides the first child, so the object must have one.
    if (!Owner().Child(0))
        missing.emplace_back("first child");
    return missing;
}

// Both fields are reflected, but values set before Start are overwritten here.
void BombDiffusing::Start() {
    once = true;
    val = 1.0f;
}

void BombDiffusing::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& robot = other.Owner();
    if (!robot.CompareTag(missions::PlayerTag) || robot.Name() != missions::RobotName || !once)
        return;
    // Cleared before anything else so that a second entry cannot start another countdown; in this
    // class only Start sets it again.
    once = false;
    LevelManager& driver = *LevelManager::Instance();
    missions::FirstChild(Owner()).SetActive(false);
    engine::Ref<engine::Animator>(robot.GetComponent<engine::Animator>())->SetTrigger("BombPlanting");
    driver.TpsSet->SetActive(false);
    driver.CutSceneObjDeActive();
    const engine::Transform& spot = des->GetTransform();
    robot.GetTransform().SetPosition(spot.Position());
    robot.GetTransform().SetRotation(spot.Rotation());
    StartCoroutine(TaskCompletion());
}

engine::Routine BombDiffusing::TaskCompletion() {
    // The slider is set before each wait, so it first shows 1 and is never given 0 or less: the
    // loop ends once val gets there.
    while (val > 0.0f) {
        taskComplete->SetValue(val);
        co_await engine::Wait(StepDelay);
        val -= Step;
    }
    LevelManager& driver = *LevelManager::Instance();
    driver.CutSceneObjActive();
    // Counted before the test below, so that Objectives is read after this task has been counted.
    missions::CountObjective();
    // The defusing took the robot's controls away; a level that goes on needs them back.
    if (driver.Objectives > 0 && driver.Transformed)
        driver.TpsSet->SetActive(true);
}
