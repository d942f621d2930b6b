#include "game/level/TutorialZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void TutorialZone::Describe(engine::TypeBuilder<TutorialZone>& type) {
    type.Field("tag", &TutorialZone::tag).Field("onEnter", &TutorialZone::onEnter);
}

void TutorialZone::OnTriggerEnter(engine::Collider& other) {
    // A form's colliders may sit on its children; the form is the object with the body.
    const engine::Rigidbody* body = other.AttachedRigidbody();
    const engine::GameObject& entrant = body ? body->Owner() : other.Owner();
    if (entrant.CompareTag(tag))
        onEnter.Invoke(GetWorld());
}
