#pragma once

#include "engine/core/ProfileSection.h"

namespace engine {

class World;

// An engine module that takes part in the frame (input, scene loading, physics, drawing).
// Systems are owned by the World and called in the order they were added.
class System {
public:
    virtual ~System() = default;
    virtual void OnInput(World&) {}              // 1: platform or scripted input
    virtual void OnSceneLoadPoint(World&) {}     // 2: a requested scene load takes effect
    virtual void OnPhysicsStep(World&, float) {} // 4: after the physics-step callbacks, per step
    virtual void OnAnimate(World&) {}            // 6b: after timed sequences, before late callbacks
    virtual void OnBeforeRender(World&) {}       // 7b: after late callbacks, before drawing
    virtual void OnRender(World&) {}             // 8: drawing, UI, audio
    virtual void OnFrameEnd(World&) {}           // 9: after destruction

    // Where the frame profile counts this system's time.
    virtual ProfileSection Section() const { return ProfileSection::Other; }
};

} // namespace engine
