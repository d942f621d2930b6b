#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ContactHandler.h"
#include "engine/scene/Event.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
}

// A trigger volume of a level that answers when the player's form goes into it ("drive to
// the marker"): each time an object tagged `tag` enters, `onEnter` runs (typically
// GameTutorial.ShowInstruction with the message's number, which ignores answers out of turn).
class TutorialZone : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "TutorialZone";
    static void Describe(engine::TypeBuilder<TutorialZone>& type);

    std::string tag = "Player"; // the tag of the objects it answers to
    engine::Event onEnter;      // the calls each entry makes, in order

    void OnTriggerEnter(engine::Collider& other) override;
};
