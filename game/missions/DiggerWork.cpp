#include "game/missions/DiggerWork.h"

#include "engine/core/Reflection.h"
#include "game/level/LevelManager.h"
#include "game/missions/MissionLinks.h"

void DiggerWork::Describe(engine::TypeBuilder<DiggerWork>& type) {
    type.Field("lifter", &DiggerWork::lifter)
        .Field("amount", &DiggerWork::amount)
        .Field("ispressed", &DiggerWork::ispressed)
        .Field("down", &DiggerWork::down)
        .Field("rot", &DiggerWork::rot);
}

void DiggerWork::Start() {
    // The buttons first show when the digger has loaded the obstacle, so the player object
    // is the digger by then.
    lifter = &missions::FirstChild(*LevelManager::Instance()->PlayerMain);
    rot = lifter->GetTransform().LocalRotation();
}

void DiggerWork::Update() {
    if (!ispressed)
        return;
    engine::Transform& arm = lifter->GetTransform();
    rot = arm.LocalRotation();
    if (down) {
        amount += StepChange;
        if (rot.x > TipLimit) {
            missions::FirstChild(*lifter).SetActive(false);
            return;
        }
    } else {
        amount -= StepChange;
        if (rot.x < RaiseLimit)
            return;
    }
    // Written as they stand: the engine keeps the rotation a unit quaternion.
    rot.x += amount;
    arm.SetLocalRotation(rot);
}

void DiggerWork::OnPointerDown(const engine::PointerEvent&) {
    ispressed = true;
}

void DiggerWork::OnPointerUp(const engine::PointerEvent&) {
    ispressed = false;
}
