#pragma once

namespace engine {

class GameObject;

// Particle collision reports. A component takes part by inheriting this next to
// engine::Component (as with ContactHandler). After a system's particles move in a frame,
// every object they hit is reported once: to the handlers on the system's object (`other` =
// the object hit) and to the handlers on the object hit (`other` = the system's object),
// disabled components included. The object hit is the one carrying the collider's body, or
// the collider's own object when it has none. ParticleSystem::GetCollisionEvents lists the
// individual hits.
class ParticleCollisionHandler {
public:
    virtual ~ParticleCollisionHandler() = default;
    virtual void OnParticleCollision(GameObject& other) = 0;
};

} // namespace engine
