#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// Something dealt with on the spot. A person (tagged "Person1" or "Person2") is picked up by
// the robot walking into its trigger and carried as one of the robot's children; an
// obstacle is cleared by the digger driving into it, which loads it into the bucket and
// brings up the lifter buttons. Either gives its hint once, at 20 units from the player.
class RemoveObject : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "RemoveObject";
    static void Describe(engine::TypeBuilder<RemoveObject>& type);

    static constexpr float HintDistance = 20.0f; // units from the player object

    std::vector<engine::Ref<engine::GameObject>>
        buttons;       // [0] hint with attention animation; [1] the second lifter button
    bool show = false; // the proximity hint has been given

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The scene references this object lacks, by field name (empty when complete).
    std::vector<std::string> MissingReferences() const;

private:
    bool IsPerson() const;
    // buttons[index]; absent stops the caller like any missing reference.
    engine::GameObject& Button(std::size_t index) const;
};
