#pragma once

#include "engine/core/TypeInfo.h"

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace app {

// Finds objects the way scripts name them: by object name, active objects before inactive
// ones, and `Parent/Child` for a child of that name. Also resolves the object references
// in call arguments and written fields.
class NameResolver : public engine::RefResolver {
public:
    explicit NameResolver(engine::World& world) : world_(world) {}

    // The object `name` names, or null with `error`.
    engine::GameObject* Find(std::string_view name, std::string& error) const;
    engine::GameObject* ResolveObject(const engine::Json& key, std::string& error) override;

private:
    engine::World& world_;
};

} // namespace app
