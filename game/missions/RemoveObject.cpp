/*
 * Handles two kinds of object with one component, told apart by tag and by the kind of contact.
 * Update gives the proximity hint; a collision with the digger then clears an obstacle, while the
 * robot entering the trigger picks up a person. Both ways end by hiding the object and showing its
 * carried counterpart among the carrier's children.
 */
#include "game/missions/RemoveObject.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"
#include "game/missions/MissionLinks.h"

void RemoveObject::Describe(engine::TypeBuilder<RemoveObject>& type) {
    type.Field("buttons", &RemoveObject::buttons).Field("show", &RemoveObject::show);
}

engine::GameObject& RemoveObject::Button(std::size_t index) const {
    if (index >= buttons.size())
        engine::ThrowMissingReference("buttons element");
    return buttons[index].Required();
}

bool RemoveObject::IsPerson() const {
    return Owner().CompareTag("Person1") || Owner().CompareTag("Person2");
}

std::vector<std::string> RemoveObject::MissingReferences() const {
    std::vector<std::string> missing;
    // A person uses only the hint, an obstacle both lifter buttons: with one button set, a person
    // lacks nothing and an obstacle reports "buttons[1]".
    const std::size_t needed = IsPerson() ? 1 : 2;
    for (std::size_t i = 0; i < needed; ++i)
        if (i >= buttons.size() || !buttons[i])
            missing.push_back("buttons[" + std::to_string(i) + "]");
    if (IsPerson() && (!Owner().Parent() || !Owner().Parent()->FindChild("Arrow")))
        missing.emplace_back("parent's child \"Arrow\"");
    return missing;
}

void RemoveObject::Update() {
    if (show)
        return;
    LevelManager& driver = *LevelManager::Instance();
    const engine::GameObject* player = driver.PlayerMain.Get();
    if (!player)
        return;
    const float distance =
        engine::Vector3::Distance(player->GetTransform().Position(), GetTransform().Position());
    if (distance > HintDistance)
        return;
    driver.HelpImage->SetActive(true);
    missions::SetAnimatorEnabled(Button(0), true);
    // From here on Update returns at its first test, so leaving and coming back does not repeat
    // the hint.
    show = true;
}

void RemoveObject::OnCollisionEnter(const engine::Collision& collision) {
    // The body's owner comes first, so a hit by one of the digger's part colliders still yields
    // the digger itself.
    engine::GameObject* other = collision.rigidbody ? &collision.rigidbody->Owner() : collision.gameObject;
    if (!other || other->Name() != missions::DiggerName)
        return;
    Button(0).SetActive(true);
    Button(1).SetActive(true);
    Owner().SetActive(false);
    // Two levels down: the lifter arm, then the load in it, which DiggerWork hides again when the
    // bucket tips.
    missions::FirstChild(missions::FirstChild(*other)).SetActive(true);
}

void RemoveObject::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& robot = other.Owner();
    if (robot.Name() != missions::RobotName)
        return;
    engine::GameObject& hint = Button(0);
    missions::SetAnimatorEnabled(hint, false);
    hint.SetActive(false);
    engine::Ref<engine::GameObject>(robot.Child(missions::CarrySlot(Owner().Tag())))->SetActive(true);
    // Hiding the parent hides the person with it, since this object is its child.
    engine::GameObject& site = engine::Ref<engine::GameObject>(Owner().Parent()).Required();
    site.SetActive(false);
    if (engine::GameObject* arrow = site.FindChild("Arrow"))
        arrow->SetActive(false);
    LevelManager::Instance()->HelpImage->SetActive(false);
}
