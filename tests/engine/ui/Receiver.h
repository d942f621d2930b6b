/*
 * Gives the UI tests a component that records what reaches it, and a helper that builds an event
 * binding to one of its operations. All handlers append to one shared list of names, so a test can
 * compare their order, while the arguments go to a list for their type.
 */
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandler.h"

#include <string>
#include <vector>

namespace engine::uitest {

// A component that event bindings call and pointer events reach; it keeps what came in.
class Receiver : public Component, public PointerHandler {
public:
    static constexpr const char* TypeName = "Receiver";
    static void Describe(TypeBuilder<Receiver>& type) {
        type.Operation("Hit", &Receiver::Hit)
            .Operation("Take", &Receiver::Take)
            .Operation("Count", &Receiver::Count);
    }

    void Hit() { calls.push_back("Hit"); }
    void Take(float value) {
        calls.push_back("Take");
        floats.push_back(value);
    }
    void Count(int value) {
        calls.push_back("Count");
        ints.push_back(value);
    }
    void OnPointerDown(const PointerEvent& e) override {
        calls.push_back("down");
        events.push_back(e);
    }
    void OnPointerUp(const PointerEvent& e) override {
        calls.push_back("up");
        events.push_back(e);
    }
    // Updates land in the same list as the events, so their place among them can be compared.
    void Update() override { calls.push_back("Update"); }

    std::vector<std::string> calls;
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<PointerEvent> events;
};

// A binding of `event` to `operation` on `target`; `dynamic` hands it the caller's value.
inline EventBinding Bind(Receiver& target, const char* operation, bool dynamic = false, Json arg = nullptr) {
    EventBinding b;
    b.target = &target;
    // The lookup goes by the names registered in Describe, so operation must be "Hit", "Take" or
    // "Count".
    b.operation = TypeOf<Receiver>().FindOperation(operation);
    b.arg = std::move(arg);
    b.dynamic = dynamic;
    // For a Receiver on "Settings" and the operation "Take" this gives "Settings/Receiver.Take".
    b.label = target.Owner().Name() + "/Receiver." + operation;
    return b;
}

} // namespace engine::uitest
