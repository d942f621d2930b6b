// How ParticleSystem's particles meet the physics world and who hears of it.
#include "engine/core/World.h"
#include "engine/particles/ParticleCollisionHandler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

namespace {

// How far off a surface a particle that hit it is set, so its next path starts outside.
constexpr float SurfaceGap = 1e-3f;

// The object a hit on `collider` is reported to: the one carrying its body, as for contacts.
GameObject& ReportedObject(const Collider& collider) {
    if (const Rigidbody* body = collider.AttachedRigidbody())
        return body->Owner();
    return collider.Owner();
}

// Calls every handler on `object`; the list is walked by index since a handler may add
// components to it.
void Notify(World& world, GameObject& object, GameObject& other) {
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        auto* handler = dynamic_cast<ParticleCollisionHandler*>(component);
        if (!handler)
            continue;
        world.Guard(component, "OnParticleCollision",
                    [handler, &other] { handler->OnParticleCollision(other); });
    }
}

} // namespace

bool ParticleSystem::Collide(Particle& p, Vector3 from, Vector3& to, const Pose& pose) {
    const Vector3 fromWorld = pose.local ? pose.origin + pose.rotation * from : from;
    const Vector3 toWorld = pose.local ? pose.origin + pose.rotation * to : to;
    const Vector3 path = toWorld - fromWorld;
    const float length = path.Magnitude();
    if (!(length > 1e-6f))
        return true;
    const float radius = collision.radius;
    RaycastHit hit;
    const auto triggers = collision.collideWithTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
    // A skin past the end: the ray test misses surfaces its end lies a hair behind, and a
    // particle left there would start its next path inside the collider, which rays ignore.
    if (!physics_->Raycast(fromWorld, path, length + radius + SurfaceGap, collision.collidesWith, hit,
                           triggers))
        return true;
    Collider* collider = hit.collider.Get();
    if (!collider)
        return true;
    // The centre stops `radius` short of the surface along its path.
    const Vector3 along = path / length;
    const Vector3 stop = fromWorld + along * std::max(0.0f, hit.distance - radius);
    const Vector3 velocityWorld = pose.local ? pose.rotation * p.velocity : p.velocity;
    GameObject& reported = ReportedObject(*collider);
    events_.push_back({stop, hit.normal, velocityWorld, collider, &reported});
    if (std::find(hitObjects_.begin(), hitObjects_.end(), &reported) == hitObjects_.end())
        hitObjects_.push_back(&reported);

    p.age += collision.lifetimeLoss * p.lifetime;
    if (p.age >= p.lifetime)
        return false;
    // Bounce: the part of the velocity into the surface turns back, scaled; dampen slows it all.
    const Vector3 into = hit.normal * Vector3::Dot(velocityWorld, hit.normal);
    const Vector3 bounced = (velocityWorld - into - into * collision.bounce) * (1.0f - collision.dampen);
    // Set back along its path, short of the surface: every point of the path before the hit
    // lies outside every collider, where a point off the surface along its normal might lie
    // inside another (a corner), and a path that starts inside a collider ignores it.
    // A grazing path leaves that point a hair off the surface, where the next path could count
    // as starting inside: it is then raised to the gap along the normal.
    Vector3 rest = fromWorld + along * std::max(0.0f, hit.distance - radius - SurfaceGap);
    const float off = Vector3::Dot(rest - hit.point, hit.normal) - radius;
    if (off < SurfaceGap)
        rest += hit.normal * (SurfaceGap - off);
    const Quaternion toSimulation = Quaternion::Inverse(pose.rotation);
    p.velocity = pose.local ? toSimulation * bounced : bounced;
    to = pose.local ? toSimulation * (rest - pose.origin) : rest;
    return true;
}

void ParticleSystem::Report() {
    World& world = GetWorld();
    GameObject& self = Owner();
    // By index: a handler that makes this system hit again cannot, but one may destroy objects,
    // which only go at the end of the frame, so the pointers hold.
    for (std::size_t i = 0; i < hitObjects_.size(); ++i) {
        GameObject& other = *hitObjects_[i];
        Notify(world, self, other);
        if (&other != &self)
            Notify(world, other, self);
    }
}

} // namespace engine
