/*
 * Small helpers through which mission components reach the level driver, the player's forms and
 * the log. Pointers that must not be null are wrapped in an engine::Ref before use, so an absent
 * component or child stops the caller as a missing reference does.
 */
#include "game/missions/MissionLinks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"
#include "game/player/CombatCharacterController.h"

namespace missions {

engine::GameObject& FormOf(engine::Collider& collider) {
    // A collider on a part of a vehicle thus resolves to the object holding the body; one without
    // a body stands for itself.
    engine::Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->Owner() : collider.Owner();
}

bool IsRobot(const engine::GameObject& object) {
    return object.GetComponent<CombatCharacterController>() != nullptr;
}

void CountObjective() {
    LevelManager& driver = *LevelManager::Instance();
    // Lowered before the check, so OnLevelCheck already sees the new count.
    driver.Objectives -= 1;
    driver.OnLevelCheck();
}

void SetAnimatorEnabled(engine::GameObject& object, bool enabled) {
    engine::Ref<engine::Animator>(object.GetComponent<engine::Animator>())->SetEnabled(enabled);
}

engine::GameObject& FirstChild(const engine::GameObject& object) {
    return engine::Ref<engine::GameObject>(object.Child(0)).Required();
}

void ReportMissing(const engine::Component& component, const std::vector<std::string>& missing) {
    if (missing.empty())
        return;
    std::string fields;
    // The first field gets no comma: "DummyTruck" and "Animator" become 'DummyTruck', 'Animator'.
    for (const std::string& field : missing)
        fields += (fields.empty() ? "'" : ", '") + field + "'";
    component.GetWorld().Log().Error(component.Type().name + " on '" + component.Owner().Name() +
                                     "': missing scene reference " + fields +
                                     "; the task stops where it needs it, the rest of the level plays on");
}

int CarrySlot(std::string_view personTag) {
    return personTag == "Person2" ? Person2Slot : Person1Slot;
}

} // namespace missions
