/*
 * Turns a template description into a detached object tree and places such trees in the world.
 * BuildCopy reads the plan, builds the objects, then sets their fields, with one error list shared
 * by all three steps. Instantiate sets the root's local transform before the world adopts it.
 */
#include "engine/scene/Template.h"

#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/PlanReader.h"
#include "engine/scene/TreeBuilder.h"

#include <stdexcept>

namespace engine {

Template::Template(std::string name, Json root, std::string source)
    : root_(std::move(root)), source_(std::move(source)) {
    SetName(std::move(name));
}

Template::~Template() = default;

std::unique_ptr<GameObject> Template::BuildCopy(World& world, std::string& error) const {
    ErrorList errors;
    const AssetLibrary* assets = world.GetSystem<AssetLibrary>();
    PlanReader reader(world.Types(), assets, errors);
    auto plan = reader.ReadTemplate(*this);
    if (!plan) {
        error = errors.Text();
        return nullptr;
    }
    TreeBuilder builder(world, assets, errors);
    auto roots = builder.Build(*plan, " (in a copy of template " + Quote(Name()) + ")");
    // A problem found here still discards the whole tree: the error return below destroys `roots`.
    builder.SetFields();
    if (!errors.Empty()) {
        error = errors.Text();
        return nullptr;
    }
    return std::move(roots.front());
}

GameObject& Instantiate(World& world, const Template& source, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
    std::string error;
    auto copy = source.BuildCopy(world, error);
    if (!copy)
        throw std::runtime_error("template " + Quote(source.Name()) + " cannot be copied: " + error);
    Transform& t = copy->GetTransform();
    if (parent) {
        // The copy is not under its parent yet: turn world values into the parent's space.
        const Transform& p = parent->GetTransform();
        t.SetLocalPosition(p.InverseTransformPoint(position));
        // Inverse parent first: with the parent turned 90 degrees about Y and 120 asked for about
        // Y, the local value is 30, which the parent brings back to 120.
        t.SetLocalRotation(Quaternion::Inverse(p.Rotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return world.Adopt(std::move(copy), parent);
}

} // namespace engine
