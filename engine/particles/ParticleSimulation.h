#pragma once

#include "engine/core/System.h"

#include <cstddef>
#include <vector>

namespace engine {

class ParticleSystem;
class World;

// Moves every enabled particle system on an active object once a frame, by the frame's game
// time, after the timed sequences and before the late callbacks (so a system played in a
// frame callback emits in the same frame, and late callbacks see this frame's hits). Each
// system reports its hits right after it moved. Systems run in the order they were enabled.
class ParticleSimulation : public System {
public:
    // The world's particle simulation, or null when the app added none.
    static ParticleSimulation* Of(const World& world);

    void OnAnimate(World& world) override;
    // The systems' moves and their collision reports (the handlers' work included).
    ProfileSection Section() const override { return ProfileSection::Particles; }

    int SystemCount() const; // systems taking part now

    // For ParticleSystem only.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

private:
    std::vector<ParticleSystem*> systems_;
    std::size_t holes_ = 0;
};

} // namespace engine
