#include "engine/render/ViewVolumes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// A shadow reaches the ground at most this far below the lowest point of what casts it,
// measured in the caster's diameters: a level's ground lies close under what stands on it.
constexpr float ShadowDrop = 0.5f;
// Below this slope a light counts as this low: shadows of a setting sun are cut at ten
// diameters and more.
constexpr float LowestSunSlope = 0.2f;
} // namespace

void ViewVolumes::Gather(const World& world) {
    volumes_.clear();
    shadowDirections_.clear();
    const RenderSystem* render = world.GetSystem<RenderSystem>();
    known_ = render != nullptr;
    if (!render)
        return;
    for (const Ref<Camera>& ref : render->Cameras()) {
        const Camera* camera = ref.Get();
        if (!camera)
            continue;
        float aspect = static_cast<float>(render->ScreenWidth()) / static_cast<float>(render->ScreenHeight());
        if (const RenderTexture* target = camera->targetTexture.Get())
            aspect = static_cast<float>(std::max(target->width, 1)) /
                     static_cast<float>(std::max(target->height, 1));
        const Transform& t = camera->GetTransform();
        const Quaternion turn = t.Rotation();
        const Vector3 eye = t.Position() + turn * camera->shake;
        const float tanY =
            std::tan(std::clamp(camera->fieldOfView, 0.01f, 179.9f) * std::numbers::pi_v<float> / 360.0f);
        const float tanX = tanY * aspect;
        const Vector3 forward = turn * Vector3::Forward();
        auto plane = [&](Vector3 local, float offset) {
            const Vector3 normal = turn * local.Normalized();
            return Plane{normal, offset - Vector3::Dot(normal, eye)};
        };
        volumes_.push_back({
            Plane{forward, -Vector3::Dot(forward, eye) - camera->nearClipPlane},
            Plane{-forward, Vector3::Dot(forward, eye) + camera->farClipPlane},
            plane({-1.0f, 0.0f, tanX}, 0.0f),
            plane({1.0f, 0.0f, tanX}, 0.0f),
            plane({0.0f, -1.0f, tanY}, 0.0f),
            plane({0.0f, 1.0f, tanY}, 0.0f),
        });
    }
    for (const Ref<Light>& ref : render->Lights())
        if (const Light* light = ref.Get(); light && light->shadows)
            shadowDirections_.push_back(light->GetTransform().Forward().Normalized());
}

bool ViewVolumes::Outside(const Volume& volume, const Vector3& a, const Vector3& b, float radius) {
    for (const Plane& plane : volume)
        if (plane.Distance(a) < -radius && plane.Distance(b) < -radius)
            return true;
    return false;
}

bool ViewVolumes::Sees(const Vector3& centre, float radius) const {
    if (!known_)
        return true;
    for (const Volume& volume : volumes_) {
        bool inside = true;
        for (const Plane& plane : volume)
            if (plane.Distance(centre) < -radius) {
                inside = false;
                break;
            }
        if (inside)
            return true;
        // The shadow falls along the light from every point of the sphere, down to the ground
        // a little below it.
        for (const Vector3& way : shadowDirections_) {
            const float slope = std::max(-way.y, LowestSunSlope);
            const float reach = 2.0f * radius * (1.0f + ShadowDrop) / slope;
            if (!Outside(volume, centre, centre + way * reach, radius))
                return true;
        }
    }
    return false;
}

} // namespace engine
