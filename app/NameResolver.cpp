/*
 * Turns a name or a slash path into an object by trying the whole text as a name first and only
 * then walking it as a path. JSON references take the same route once they are known to be
 * strings.
 */
#include "app/NameResolver.h"

#include "engine/core/JsonText.h"
#include "engine/core/World.h"

namespace app {

namespace {

engine::GameObject* ByName(const engine::World& world, std::string_view name) {
    if (engine::GameObject* active = world.Find(name))
        return active;
    return world.FindAnyByName(name);
}

// Looks at direct children only. The first active match wins; failing that, the first inactive
// one.
engine::GameObject* ChildByName(const engine::GameObject& parent, std::string_view name) {
    engine::GameObject* inactive = nullptr;
    for (const auto& child : parent.Children())
        if (child->Name() == name) {
            if (child->ActiveInHierarchy())
                return child.get();
            if (!inactive)
                inactive = child.get();
        }
    return inactive;
}

} // namespace

engine::GameObject* NameResolver::Find(std::string_view name, std::string& error) const {
    // Goes first so that an object whose own name contains a slash can still be found.
    if (engine::GameObject* whole = ByName(world_, name))
        return whole;
    const std::size_t slash = name.find('/');
    if (slash != std::string_view::npos && slash > 0) {
        engine::GameObject* at = ByName(world_, name.substr(0, slash));
        std::string_view rest = name.substr(slash + 1);
        // "Car/Wheel/Hub" starts at Car, then steps to Wheel and to Hub; a missing step makes `at`
        // null and ends the walk. With "Car/" there is nothing left to walk, so Car itself is the
        // result.
        while (at && !rest.empty()) {
            const std::size_t next = rest.find('/');
            at = ChildByName(*at, rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        if (at)
            return at;
    }
    error = "no object named \"" + std::string(name) + "\"";
    return nullptr;
}

engine::GameObject* NameResolver::ResolveObject(const engine::Json& key, std::string& error) {
    if (!key.is_string()) {
        error = "expected an object name in quotes, got " + engine::JsonPreview(key);
        return nullptr;
    }
    return Find(key.get<std::string>(), error);
}

} // namespace app
