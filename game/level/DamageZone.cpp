/*
 * Keeps a list of the tagged objects inside the trigger, each with its own clock, and turns
 * elapsed game time into damage calls. The trigger callbacks add and remove entries, while Update
 * drops hidden ones, advances the clocks and calls Hit. Hit looks up the target's operation by
 * name through reflection, so the zone does not depend on the class that takes the damage.
 */
#include "game/level/DamageZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <functional>

namespace {

constexpr const char* HitMessage = "DamagePlayer";

// A form's colliders may sit on its children; the form is the object with the body.
engine::GameObject& FormOf(engine::Collider& other) {
    engine::Rigidbody* body = other.AttachedRigidbody();
    return body ? body->Owner() : other.Owner();
}

// The hit's number carries no object references.
struct NoRefs : engine::RefResolver {
    engine::GameObject* ResolveObject(const engine::Json&, std::string& error) override {
        error = "no references here";
        return nullptr;
    }
};

} // namespace

void DamageZone::Describe(engine::TypeBuilder<DamageZone>& type) {
    type.Field("damage", &DamageZone::damage)
        .Field("interval", &DamageZone::interval)
        .Field("tag", &DamageZone::tag);
}

void DamageZone::Awake() {
    // Written as !(interval > 0) so that a NaN interval is refused too. With an interval of 0 the
    // loop in Update would subtract nothing and never end.
    if (damage < 0.0f || !(interval > 0.0f)) {
        GetWorld().Log().Error("DamageZone on '" + Owner().Name() +
                               "': damage must be 0 or more and interval more than 0 (got " +
                               std::to_string(damage) + ", " + std::to_string(interval) +
                               "); it deals no damage");
        SetEnabled(false);
    }
}

void DamageZone::Update() {
    const float dt = Time().deltaTime;
    // Hidden forms drop their contacts without an exit report, so they leave here.
    std::erase_if(entrants_, [](const Entrant& e) { return !e.object || !e.object->ActiveInHierarchy(); });
    for (Entrant& e : entrants_) {
        e.inside += dt;
        // A long frame pays for each interval it covers: with interval 1, a clock at 0.4 and a dt
        // of 2 give 2.4, so two hits land and 0.4 carries over. The object is tested again on each
        // pass because the previous hit may have destroyed it.
        while (e.inside >= interval && e.object) {
            e.inside -= interval;
            Hit(*e.object);
        }
    }
}

void DamageZone::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entrant = FormOf(other);
    if (!entrant.CompareTag(tag))
        return;
    // A form with several colliders can report an entry for each; keeping one entry per form stops
    // it from being hurt several times per interval.
    const bool known = std::any_of(entrants_.begin(), entrants_.end(),
                                   [&](const Entrant& e) { return e.object.Get() == &entrant; });
    if (!known)
        entrants_.push_back({&entrant, 0.0f});
}

void DamageZone::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& leaving = FormOf(other);
    std::erase_if(entrants_, [&](const Entrant& e) { return e.object.Get() == &leaving; });
}

void DamageZone::Hit(engine::GameObject& target) {
    // The first component that offers the operation takes the hit. The return below ends the
    // search even when binding failed, so a single hit is not dealt twice.
    for (const auto& c : target.Components()) {
        const engine::OperationInfo* op = c->Type().FindOperation(HitMessage);
        if (!op)
            continue;
        NoRefs refs;
        std::function<void()> call;
        const std::string error = op->bind(*c, engine::Json(damage), refs, call);
        if (error.empty())
            call();
        else
            GetWorld().Log().Error("DamageZone on '" + Owner().Name() + "': " + c->Type().name + "." +
                                   HitMessage + ": " + error);
        return;
    }
    // Hit comes back every interval, so the warning is given once per zone, whichever target
    // caused it.
    if (!warnedNoTarget_) {
        warnedNoTarget_ = true;
        GetWorld().Log().Warning("DamageZone on '" + Owner().Name() + "': '" + target.Name() + "' takes no " +
                                 HitMessage);
    }
}
