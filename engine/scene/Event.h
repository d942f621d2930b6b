#pragma once

#include "engine/core/Reflection.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

// One call bound in a scene file: a public operation of a component, with a fixed
// argument, or with the caller's value (a slider's) when the file gives none.
struct EventBinding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    Json arg;                   // null: no argument, or the caller's value when `dynamic`
    bool dynamic = false;       // the operation takes the value the event is invoked with
    std::string label;          // "object/Type.Operation", for logs
    std::function<void()> call; // prepared at load when the argument is fixed (or there is none)
};

// The calls a button click or a slider change makes, in order. Written in files as
//   [{"target": "<object id>", "component": "LevelManager", "operation": "HideInstruction"},
//    {"target": "<object id>", "component": "Settings", "operation": "SetMusic", "arg": 0.5}]
// Every binding is checked as the scene is built: the object, its component, the operation
// and the argument's type. A binding without "arg" on an operation that takes one is dynamic.
// An operation with several arguments takes them as a list: "arg": [0.5, -0.25].
class Event {
public:
    // Calls every binding; a failure is logged and ends only that call.
    void Invoke(World& world) const;
    // As Invoke, giving `value` to the bindings that take the caller's value.
    void Invoke(World& world, const Json& value) const;

    std::vector<EventBinding> bindings;
};

template <> struct FieldCodec<Event> {
    static constexpr const char* Name() { return "list of {target, component, operation, arg}"; }
    static Json Get(const Event& e);
    static std::string Set(Event& out, const Json& v, RefResolver& refs);
};

} // namespace engine
