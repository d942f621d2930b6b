/*
 * Gives each marked object a child icon, built in Start and placed again in each LateUpdate.
 * Whether icon_ is set steers the rest: with no minimap or map camera at Start there is no icon,
 * and the other methods skip their icon work. The icon is an object of its own, so Remove and
 * OnDestroy destroy it explicitly.
 */
#include "packages/minimap/MinimapMarker.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "packages/minimap/Minimap.h"
#include "packages/minimap/MinimapLookup.h"

namespace minimap {

void MinimapMarker::Describe(engine::TypeBuilder<MinimapMarker>& type) {
    type.Field("hidden", &MinimapMarker::hidden)
        .Field("material", &MinimapMarker::material)
        .Field("iconHeight", &MinimapMarker::iconHeight);
    type.Operation("Remove", &MinimapMarker::Remove);
    type.Operation("Hide", &MinimapMarker::Hide);
}

void MinimapMarker::Remove() {
    if (icon_)
        GetWorld().Destroy(icon_.Get());
    GetWorld().Destroy(this);
}

void MinimapMarker::Hide() {
    // Setting the flag also covers a call before Start, which activates the icon according to it.
    hidden = true;
    if (icon_ && icon_->ActiveSelf())
        icon_->SetActive(false);
}

void MinimapMarker::Start() {
    // Every marker of a scene starts in its first frame: the world's kept answer spares each
    // a walk of the whole scene.
    engine::World& world = GetWorld();
    MinimapLookup* lookup = MinimapLookup::Of(world);
    const Minimap* map = lookup ? lookup->Current(world) : world.FindObjectOfType<Minimap>(true);
    if (!map || !map->mapCamera)
        return;
    // Read before the icon is created, since that changes the hierarchy. KeepThroughChange needs
    // the version the answer was found at; without it each marker's icon would make the next
    // marker search again.
    const std::uint64_t before = world.HierarchyVersion();
    engine::GameObject& icon = world.CreateObject("MinimapIcon", &Owner());
    icon.SetLayer(map->iconLayer);
    icon.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    icon.GetTransform().SetPosition(Owner().GetTransform().Position() +
                                    engine::Vector3{0.0f, iconHeight, 0.0f});
    auto& dot = icon.AddComponent<engine::MeshRenderer>();
    dot.mesh = engine::MeshPrimitive::Cylinder;
    dot.size = {map->iconSize, 0.2f, map->iconSize};
    // The marker's own material wins. The tag is read only here, so a later tag change does not
    // recolour the icon.
    dot.material = material ? material : engine::Ref<engine::Material>(map->MaterialFor(Owner().Tag()));
    dot.castShadows = false;
    icon.SetActive(!hidden);
    icon_ = &icon;
    if (lookup)
        lookup->KeepThroughChange(world, before);
}

void MinimapMarker::LateUpdate() {
    if (!icon_)
        return;
    // Turning objects (a turret's head, a soldier on patrol) must not tip the dot.
    engine::Transform& t = icon_->GetTransform();
    // Set in world space, so the offset stays vertical however the owner is turned.
    t.SetPosition(Owner().GetTransform().Position() + engine::Vector3{0.0f, iconHeight, 0.0f});
    t.SetRotation(engine::Quaternion::Identity());
}

void MinimapMarker::OnDestroy() {
    // When only the component is destroyed its object lives on, and the child icon would live on
    // with it.
    if (icon_)
        GetWorld().Destroy(icon_.Get());
}

} // namespace minimap
