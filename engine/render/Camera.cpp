#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <numbers>

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect)
        .Field("depth", &Camera::depth)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

namespace {
float TanHalfFov(float fieldOfView) {
    return std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}
} // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    const Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
    // A point in the camera's plane has no projection; nudge it off so the result is finite.
    const float w = std::abs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    const float tanHalf = TanHalfFov(fieldOfView);
    // Dividing by a negative depth mirrors points behind the camera, as a projection does.
    return {0.5f + 0.5f * local.x / (w * tanHalf * aspect), 0.5f + 0.5f * local.y / (w * tanHalf), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float tanHalf = TanHalfFov(fieldOfView);
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * viewport.z * tanHalf * aspect,
                        (viewport.y * 2.0f - 1.0f) * viewport.z * tanHalf, viewport.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Vector2 Camera::ScreenSize() const {
    if (const auto* render = GetWorld().GetSystem<RenderSystem>())
        return {static_cast<float>(render->ScreenWidth()), static_cast<float>(render->ScreenHeight())};
    return {static_cast<float>(RenderSystem::HeadlessWidth),
            static_cast<float>(RenderSystem::HeadlessHeight)};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Vector2 size = ScreenSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 size = ScreenSize();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

void Camera::OnEnable() {
    if (auto* render = GetWorld().GetSystem<RenderSystem>())
        render->Add(*this);
}

void Camera::OnDisable() {
    if (auto* render = GetWorld().GetSystem<RenderSystem>())
        render->Remove(*this);
}

Camera* Camera::Main(const World& world) {
    if (auto* render = world.GetSystem<RenderSystem>())
        return render->MainCamera(world);
    return FindMain(world);
}

namespace {
// The first active and enabled camera on an active object tagged MainTag, in hierarchy order.
// Walks the scene without building lists: it runs again after every change to the hierarchy,
// and pooled objects coming and going change it in steady frames.
Camera* FirstMainIn(const std::vector<std::unique_ptr<GameObject>>& objects) {
    for (const auto& o : objects) {
        if (o->ActiveInHierarchy() && o->Tag() == Camera::MainTag)
            for (const auto& c : o->Components())
                if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->IsActiveAndEnabled())
                    return camera;
        if (Camera* found = FirstMainIn(o->Children()))
            return found;
    }
    return nullptr;
}
} // namespace

Camera* Camera::FindMain(const World& world) {
    return FirstMainIn(world.Roots());
}

} // namespace engine
