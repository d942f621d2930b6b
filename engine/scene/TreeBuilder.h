#pragma once

#include "engine/core/GameObject.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/ObjectPlan.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetLibrary;
class World;

// Builds the objects of checked files outside the world: objects and components first,
// then every field, so references may point forward. Problems go to `errors`.
class TreeBuilder {
public:
    TreeBuilder(World& world, const AssetLibrary* assets, ErrorList& errors);
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // The roots of `plan`, detached. `context` ends every message about them.
    std::vector<std::unique_ptr<GameObject>> Build(const FilePlan& plan, const std::string& context = {});
    // Sets the fields of everything built so far, in file order, then checks each component
    // whose type has a whole-value check.
    void SetFields();

private:
    class Scope;
    struct PendingField {
        Component* component;
        const FieldValue* value;
        Scope* scope;
    };
    struct PendingCheck {
        Component* component;
        const std::string* where;
        Scope* scope;
    };

    Scope& NewScope(Scope* outer, const std::string& prefix, const FilePlan& file, std::string context);
    std::unique_ptr<GameObject> BuildObject(const ObjectPlan& plan, Scope& scope);
    std::unique_ptr<GameObject> BuildCopy(const ObjectPlan& plan, Scope& outer);
    void AddComponents(GameObject& object, const std::vector<ComponentPlan>& components, Scope& scope);
    void Queue(Component& component, const ComponentPlan& plan, Scope& scope);

    World& world_;
    const AssetLibrary* assets_;
    ErrorList& errors_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<PendingField> pending_;
    std::vector<PendingCheck> checks_; // components whose type checks them whole, once set
};

} // namespace engine
