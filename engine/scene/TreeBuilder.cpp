/*
 * Builds detached object trees from plans in two passes. The first creates objects and components,
 * registers ids in a scope per file or template copy, and queues field values; the second,
 * SetFields, resolves and sets them, then runs the whole-component checks. The queues hold plain
 * pointers into the plan, the built objects and the scopes, so the plan and the trees must stay
 * alive until SetFields has run.
 */
#include "engine/scene/TreeBuilder.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

#include <exception>
#include <map>

namespace engine {

// The ids of one file (a scene, or one copy of a template) as references see them. Ids of
// a copy are known outside it as "copy/inner".
class TreeBuilder::Scope : public RefResolver {
public:
    Scope(Scope* outer, std::string prefix, std::string source, std::string context,
          const AssetLibrary* assets)
        : outer_(outer), prefix_(std::move(prefix)), source_(std::move(source)), context_(std::move(context)),
          assets_(assets) {}

    // Passes the id outward, adding one prefix per level: "barrel" in copy "turret" inside copy
    // "base" becomes "turret/barrel" one scope out and "base/turret/barrel" in the next.
    // Registering an id again replaces the earlier object.
    void Register(const std::string& id, GameObject& object) {
        ids_[id] = &object;
        if (outer_)
            outer_->Register(prefix_ + "/" + id, object);
    }
    GameObject* Find(const std::string& id) const {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second;
    }
    const std::string& Source() const { return source_; }
    const std::string& Context() const { return context_; }

    // Searches this scope's ids and not the outer ones, so a template's own fields cannot name
    // objects of the file that places it, while that file reaches into the copy by "copy/inner".
    GameObject* ResolveObject(const Json& key, std::string& error) override {
        if (!key.is_string()) {
            error = "expected an object id (a text) or null, got " + detail::Kind(key);
            return nullptr;
        }
        const std::string id = key.get<std::string>();
        if (GameObject* found = Find(id))
            return found;
        std::vector<std::string> known;
        for (const auto& [k, v] : ids_)
            known.push_back(k);
        error = "no object with id " + Quote(id) + " in " + source_ + Suggest(id, known);
        return nullptr;
    }
    void* ResolveAsset(std::string_view kind, const Json& key, std::string& error) override {
        if (!assets_) {
            error = "the world has no asset library to find " + std::string(kind) + " " + JsonPreview(key);
            return nullptr;
        }
        // The void* carries the address of the Asset base, so whoever receives it must cast back
        // to Asset* before going to a derived type.
        return static_cast<Asset*>(assets_->Resolve(kind, key, error));
    }

private:
    Scope* outer_;
    std::string prefix_;
    std::string source_;
    std::string context_;
    const AssetLibrary* assets_;
    std::map<std::string, GameObject*> ids_;
};

namespace {
// Touches just the settings that are present, so it can run again on the same object to lay a
// placement's or an override's values over the template's.
void Apply(GameObject& object, const ObjectSettings& settings) {
    if (settings.name)
        object.SetName(*settings.name);
    if (settings.tag)
        object.SetTag(*settings.tag);
    if (settings.layer)
        object.SetLayer(*settings.layer);
    if (settings.active)
        object.SetActive(*settings.active);
    Transform& t = object.GetTransform();
    if (settings.position)
        t.SetLocalPosition(*settings.position);
    if (settings.rotation)
        t.SetLocalRotation(*settings.rotation);
    if (settings.scale)
        t.SetLocalScale(*settings.scale);
}

// Matches the exact type by the address of its TypeInfo, so a derived component does not count;
// with several of one type the first wins, and null means none.
Component* FirstOfType(const GameObject& object, const TypeInfo* type) {
    for (const auto& c : object.Components())
        if (&c->Type() == type)
            return c.get();
    return nullptr;
}
} // namespace

TreeBuilder::TreeBuilder(World& world, const AssetLibrary* assets, ErrorList& errors)
    : world_(world), assets_(assets), errors_(errors) {}

TreeBuilder::~TreeBuilder() = default;

TreeBuilder::Scope& TreeBuilder::NewScope(Scope* outer, const std::string& prefix, const FilePlan& file,
                                          std::string context) {
    // Each scope has its own allocation, so references to it and the queued pointers stay valid
    // when the vector grows.
    scopes_.push_back(std::make_unique<Scope>(outer, prefix, file.source, std::move(context), assets_));
    return *scopes_.back();
}

std::vector<std::unique_ptr<GameObject>> TreeBuilder::Build(const FilePlan& plan,
                                                            const std::string& context) {
    Scope& scope = NewScope(nullptr, {}, plan, context);
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.reserve(plan.roots.size());
    for (const auto& root : plan.roots)
        roots.push_back(BuildObject(root, scope));
    return roots;
}

std::unique_ptr<GameObject> TreeBuilder::BuildObject(const ObjectPlan& plan, Scope& scope) {
    if (plan.placed)
        return BuildCopy(plan, scope);
    // An object without a name in its plan is named after its id.
    auto object = world_.CreateDetached(plan.settings.name.value_or(plan.id));
    object->SetFileId(plan.id);
    Apply(*object, plan.settings);
    scope.Register(plan.id, *object);
    AddComponents(*object, plan.components, scope);
    for (const auto& child : plan.children)
        object->AddChild(BuildObject(child, scope));
    return object;
}

// Layers a placement over a template in order: the template's own tree, then the placement's
// settings, components and children on the root, then overrides of objects inside the copy. Later
// layers win because settings are applied, and fields queued, in that order.
std::unique_ptr<GameObject> TreeBuilder::BuildCopy(const ObjectPlan& plan, Scope& outer) {
    const FilePlan& file = *plan.placed;
    Scope& inner = NewScope(&outer, plan.id, file,
                            " (in the copy of template " + Quote(plan.templateName) + " placed as " +
                                Quote(plan.id) + " by " + outer.Source() + ")" + outer.Context());
    // The template's root may itself be a placed template, in which case this comes back to
    // BuildCopy one scope deeper.
    auto root = BuildObject(file.roots.front(), inner);
    Apply(*root, plan.settings);
    root->SetFileId(plan.id);
    // The root now answers to two ids outside: with root "gun" placed as "gun1", building it
    // registered "gun1/gun", and this adds plain "gun1".
    outer.Register(plan.id, *root);
    // Added components and children use the outer scope, since the placing file wrote them and
    // their references mean its ids.
    AddComponents(*root, plan.components, outer);
    for (const auto& child : plan.children)
        root->AddChild(BuildObject(child, outer));
    // The reader checked every path and component type against the template.
    for (const auto& override : plan.overrides) {
        // The path is looked up from inside the copy, so it has no placement prefix; an object in
        // a nested copy is found as "turret/barrel".
        GameObject* target = inner.Find(override.path);
        if (!target)
            continue;
        Apply(*target, override.settings);
        for (const auto& component : override.components)
            if (Component* c = FirstOfType(*target, component.type)) {
                if (component.enabled)
                    c->SetEnabled(*component.enabled);
                // Queued behind the template's own value for the same field, so with 100 in the
                // template and 50 here both are set and 50 remains. References resolve in the
                // outer scope.
                Queue(*c, component, outer);
            }
    }
    return root;
}

void TreeBuilder::AddComponents(GameObject& object, const std::vector<ComponentPlan>& components,
                                Scope& scope) {
    for (const auto& plan : components) {
        Component& c = object.AddComponent(*plan.type);
        if (plan.enabled)
            c.SetEnabled(*plan.enabled);
        Queue(c, plan, scope);
    }
}

void TreeBuilder::Queue(Component& component, const ComponentPlan& plan, Scope& scope) {
    for (const auto& value : plan.fields)
        pending_.push_back(PendingField{&component, &value, &scope});
    if (component.Type().check) {
        // A copy's component set again by the scene is checked once, as the scene wrote it.
        std::erase_if(checks_, [&component](const PendingCheck& c) { return c.component == &component; });
        checks_.push_back(PendingCheck{&component, &plan.where, &scope});
    }
}

void TreeBuilder::SetFields() {
    // Taking the list out leaves the queue empty, so a later call does not set these fields a
    // second time.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& p : pending) {
        if (errors_.Full())
            break;
        // Field setters take the most-derived object, which is what the type's list describes.
        void* instance = dynamic_cast<void*>(p.component);
        std::string error;
        try {
            error = p.value->field->set(instance, p.value->value, *p.scope);
        } catch (const std::exception& e) {
            // A setter that acts may fail; the file still gets the named problem.
            error = std::string("refused: ") + e.what();
        }
        if (!error.empty())
            errors_.Add(p.value->where + ": " + error + p.scope->Context());
    }
    // Checks wait until the field loop has ended, so each sees its component's final values,
    // overrides included. They also run when some fields failed, and may then add problems about
    // the same component.
    auto checks = std::move(checks_);
    checks_.clear();
    for (const auto& c : checks) {
        std::vector<std::string> problems;
        c.component->Type().check(dynamic_cast<const void*>(c.component), problems);
        for (const auto& problem : problems)
            errors_.Add(*c.where + ", " + problem + c.scope->Context());
    }
}

} // namespace engine
