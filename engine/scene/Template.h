#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <string>

namespace engine {

class GameObject;
class TypeRegistry;
class World;
struct FilePlan;

// A template (prefab): one object tree described as in scene files, with ids local to it,
// copied whole into the world. Components refer to one with a `Ref<Template>` field.
class Template : public Asset {
public:
    static constexpr const char* AssetKind = "template";

    // `root` is the tree's root object; `source` names where it was written, for messages.
    Template(std::string name, Json root, std::string source);
    ~Template() override;

    const Json& Description() const { return root_; }
    const std::string& Source() const { return source_; }

    // A fresh copy outside the world, every field set and references inside it pointing
    // into the copy; null with `error` naming the file, object, component and field.
    std::unique_ptr<GameObject> BuildCopy(World& world, std::string& error) const;

private:
    friend class PlanReader;

    Json root_;
    std::string source_;
    // The checked form, once read against a world's types.
    mutable std::shared_ptr<const FilePlan> plan_;
    mutable const TypeRegistry* planTypes_ = nullptr;
};

// Copies `source` into the world at `position` and `rotation` (world space), under `parent`
// when given; the copy's creation steps and on-enable run at once. The copy keeps the
// template's root name. A template that cannot be built throws std::runtime_error with the
// full message (the callback guard logs it and ends that callback).
GameObject& Instantiate(World& world, const Template& source, Vector3 position, Quaternion rotation,
                        GameObject* parent = nullptr);

} // namespace engine
