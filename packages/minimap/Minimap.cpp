/*
 * Places the map camera from the followed object and picks icon materials by tag. LateUpdate
 * rewrites the camera's whole pose, so other changes to it last only until the next run with both
 * references set.
 */
#include "packages/minimap/Minimap.h"

#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace minimap {

void Minimap::Describe(engine::TypeBuilder<Minimap>& type) {
    type.Field("target", &Minimap::target)
        .Field("mapCamera", &Minimap::mapCamera)
        .Field("height", &Minimap::height)
        .Field("turnWithTarget", &Minimap::turnWithTarget)
        .Field("iconLayer", &Minimap::iconLayer)
        .Field("markerMaterial", &Minimap::markerMaterial)
        .Field("enemyMaterial", &Minimap::enemyMaterial)
        .Field("enemyTags", &Minimap::enemyTags)
        .Field("iconSize", &Minimap::iconSize);
    type.Operation("SetTarget", &Minimap::SetTarget);
}

void Minimap::SetTarget(engine::Ref<engine::GameObject> newTarget) {
    target = newTarget;
}

engine::Material* Minimap::MaterialFor(const std::string& tag) const {
    // Without an enemy material, enemy tags fall through to the marker material, which may itself
    // be null.
    if (enemyMaterial && std::find(enemyTags.begin(), enemyTags.end(), tag) != enemyTags.end())
        return enemyMaterial.Get();
    return markerMaterial.Get();
}

float Minimap::HeadingOf(engine::Vector3 forward) {
    // A forward pointing straight up or down has no heading, so it counts as north.
    if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f)
        return 0.0f;
    // With x as the first argument the angle runs from +Z toward +X: forward (1, 0, 0) gives 90
    // degrees and (0, 0, -1) gives 180.
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

void Minimap::LateUpdate() {
    if (!target || !mapCamera)
        return;
    const engine::Transform& followed = target->GetTransform();
    engine::Transform& view = mapCamera->GetTransform();
    view.SetPosition(followed.Position() + engine::Vector3{0.0f, height, 0.0f});
    const float heading = turnWithTarget ? HeadingOf(followed.Forward()) : 0.0f;
    view.SetEulerAngles({90.0f, heading, 0.0f});
}

} // namespace minimap
