#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
class GameObject;
} // namespace engine

// A trigger volume that hurts whatever player form stays in it (burning wreckage, a fuel
// fire): every `interval` seconds of game time inside, each entrant tagged `tag` is sent a
// "DamagePlayer" hit of `damage` points, the message every damage dealer uses. The first hit
// lands one interval after entering; leaving (or the form being hidden) stops the hits.
class DamageZone : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "DamageZone";
    static void Describe(engine::TypeBuilder<DamageZone>& type);

    float damage = 10.0f;       // health points per hit, 0 or more
    float interval = 1.0f;      // s of game time between hits, more than 0
    std::string tag = "Player"; // the tag of the objects it hurts

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    struct Entrant {
        engine::Ref<engine::GameObject> object;
        float inside = 0.0f; // s since the last hit (or the entry)
    };
    void Hit(engine::GameObject& target);

    std::vector<Entrant> entrants_;
    bool warnedNoTarget_ = false;
};
