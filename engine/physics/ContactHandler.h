#pragma once

#include "engine/physics/Collision.h"

namespace engine {

class Collider;

// Contact and trigger reports. A component takes part by inheriting this next to
// engine::Component. Reports go to every such component on the object that carries the
// body (child colliders report to it; a collider without a body reports to its own object),
// disabled components included; trigger reports also go to the object carrying the collider
// itself. They come after each physics step, trigger reports first. A collider that leaves
// the world (disabled, deactivated, destroyed) drops its pairs without exit reports.
class ContactHandler {
public:
    virtual ~ContactHandler() = default;

    virtual void OnCollisionEnter(const Collision&) {} // the first step the pair touches
    virtual void OnCollisionStay(const Collision&) {}  // every later step while touching and awake
    virtual void OnCollisionExit(const Collision&) {}  // the first step the pair stops touching

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace engine
