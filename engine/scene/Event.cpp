/*
 * Runs the calls bound to an event and converts the bindings to and from JSON. Set checks each
 * entry against the live object, its component and the operation, and prepares the call at once
 * when the argument is fixed. Invoke hands a copy of the bindings to Run, which uses the prepared
 * calls and binds the dynamic ones to the caller's value at that moment. A binding's operation is
 * a bare pointer, so the type information it points into must outlive the event.
 */
#include "engine/scene/Event.h"

#include "engine/core/World.h"
#include "engine/scene/ErrorList.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

const std::vector<std::string> BindingKeys = {"target", "component", "operation", "arg"};

// A caller's value is plain data; it cannot name a scene object.
class PlainValues : public RefResolver {
public:
    // Passed to bind for the caller's value; an attempt to look up an object gets null and this
    // error.
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "an object cannot be given as the caller's value";
        return nullptr;
    }
};

std::string ComponentNames(const GameObject& object) {
    std::string names;
    for (const auto& c : object.Components())
        names += (names.empty() ? "" : ", ") + c->Type().name;
    return names.empty() ? "none" : names;
}

// `value` is null when the event was invoked without one; it is read only during this call, so the
// caller keeps ownership.
void Run(World& world, const std::vector<EventBinding>& bindings, const Json* value) {
    for (const auto& binding : bindings) {
        Component* target = binding.target.Get();
        // Tested for each binding just before its turn, since an earlier call in the same list may
        // have removed a later target.
        if (!target || !binding.operation) {
            world.Log().Error("event call " + binding.label + " skipped: its target is gone");
            continue;
        }
        const std::string what = "event call " + binding.operation->name;
        world.Guard(target, what.c_str(), [&] {
            if (!binding.dynamic && binding.call) {
                binding.call();
                return;
            }
            // Thrown inside the guarded lambda, so the failure is handled under this target and
            // operation name.
            if (binding.dynamic && !value)
                throw std::runtime_error("it takes the caller's value and the event was invoked without one");
            PlainValues plain;
            std::function<void()> call;
            // Bound anew on each invocation, because the value can differ every time; the
            // resulting call is local and is not stored in the binding.
            auto error =
                binding.operation->bind(*target, binding.dynamic ? *value : binding.arg, plain, call);
            if (!error.empty())
                throw std::runtime_error("the value does not fit: " + error);
            call();
        });
    }
}

} // namespace

void Event::Invoke(World& world) const {
    // A copy: a call may replace this event's owner (and so the event itself).
    const auto copy = bindings;
    // Null marks the absence of a value: fixed bindings run as usual, dynamic ones fail with a
    // message.
    Run(world, copy, nullptr);
}

void Event::Invoke(World& world, const Json& value) const {
    const auto copy = bindings;
    Run(world, copy, &value);
}

Json FieldCodec<Event>::Get(const Event& e) {
    Json out = Json::array();
    for (const auto& b : e.bindings) {
        Component* c = b.target.Get();
        Json entry = {{"target", c ? Json(c->Owner().Name()) : Json(nullptr)},
                      {"component", c ? Json(c->Type().name) : Json(nullptr)},
                      {"operation", b.operation ? Json(b.operation->name) : Json(nullptr)}};
        // A dynamic binding is written without "arg", and Set recognises it by that absence on an
        // operation with one argument.
        if (!b.dynamic && !b.arg.is_null())
            entry["arg"] = b.arg;
        out.push_back(std::move(entry));
    }
    return out;
}

// Returns an empty string on success, otherwise the reason for the first fault found. A JSON null
// clears the list; on any error `out` keeps its former bindings.
std::string FieldCodec<Event>::Set(Event& out, const Json& v, RefResolver& refs) {
    if (v.is_null()) {
        out.bindings.clear();
        return {};
    }
    if (!v.is_array())
        return std::string("expected a ") + Name() + ", got " + detail::Kind(v);
    // Filled apart from `out`, so a bad third entry does not leave the first two applied.
    Event made;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& b = v[i];
        // The index counts from zero: the second binding's messages start with "[1]: ".
        const std::string at = "[" + std::to_string(i) + "]: ";
        if (!b.is_object())
            return at + "a binding must be a JSON object {target, component, operation, arg}, got " +
                   detail::Kind(b);
        // Checked before the missing keys, so "operaton" is answered with a suggestion of
        // "operation" (one edit, two allowed) and not with a bare complaint that "operation" is
        // absent.
        for (const auto& [key, value] : b.items())
            if (std::find(BindingKeys.begin(), BindingKeys.end(), key) == BindingKeys.end())
                return at + "unknown key " + Quote(key) + Suggest(key, BindingKeys);
        for (const char* key : {"target", "component", "operation"})
            if (!b.contains(key))
                return at + "has no \"" + key + "\"";
        std::string error;
        GameObject* object = refs.ResolveObject(b["target"], error);
        if (!object)
            return at + "target: " + error;
        const Json& componentName = b["component"];
        if (!componentName.is_string())
            return at + "\"component\" must be a component type's name, got " + detail::Kind(componentName);
        Component* component = object->GetComponentByTypeName(componentName.get<std::string>());
        if (!component)
            return at + "object " + JsonPreview(b["target"]) + " (" + object->Name() + ") has no component " +
                   componentName.get<std::string>() + " (it has " + ComponentNames(*object) + ")";
        const Json& operationName = b["operation"];
        if (!operationName.is_string())
            return at + "\"operation\" must be an operation's name, got " + detail::Kind(operationName);
        const TypeInfo& type = component->Type();
        const OperationInfo* operation = type.FindOperation(operationName.get<std::string>());
        if (!operation) {
            // Gathered only on failure, to offer the closest operation name or the list of this
            // type's operations.
            std::vector<std::string> names;
            for (const auto& o : type.operations)
                names.push_back(o.name);
            return at + type.name + " has no operation " + Quote(operationName.get<std::string>()) +
                   (names.empty() ? " (it has none)" : Suggest(operationName.get<std::string>(), names));
        }
        EventBinding binding;
        binding.target = component;
        binding.operation = operation;
        binding.label = object->Name() + "/" + type.name + "." + operation->name;
        if (b.contains("arg")) {
            binding.arg = b["arg"];
            // Uses the loader's `refs`, so unlike a caller's value a fixed argument may name scene
            // objects. A value that does not fit is refused here, before any Invoke.
            error = operation->bind(*component, binding.arg, refs, binding.call);
            if (!error.empty())
                return at + "\"arg\" of " + binding.label + ": " + error;
        } else if (operation->arity == 0) {
            // With no argument to wait for, the call is prepared now from a null value, and Run
            // can use it directly.
            error = operation->bind(*component, Json(), refs, binding.call);
            if (!error.empty())
                return at + binding.label + ": " + error;
        } else if (operation->arity > 1) {
            // The caller supplies a single value, so an operation with several arguments cannot be
            // dynamic and must have its list in the file.
            return at + binding.label + " takes " + std::to_string(operation->arity) + " arguments (" +
                   operation->argType + "): give them in \"arg\" as a list";
        } else {
            // Only an arity of one is left here. `call` stays empty and the type of the value is
            // checked when Run binds it.
            binding.dynamic = true;
        }
        made.bindings.push_back(std::move(binding));
    }
    // Reached only after every entry passed; replaces the old bindings as a whole.
    out = std::move(made);
    return {};
}

} // namespace engine
