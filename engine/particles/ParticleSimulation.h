#pragma once

#include "engine/core/System.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem;
class World;

// Moves every enabled particle system on an active object once a frame, by the frame's game
// time, after the timed sequences and before the late callbacks (so a system played in a
// frame callback emits in the same frame, and late callbacks see this frame's hits). Each
// system reports its hits right after it moved. Systems run in the order they were enabled.
// A system at rest (nothing live, not emitting, nothing to report) is left out until it is
// played or emits, so idle guns and effects cost nothing a frame.
class ParticleSimulation : public System {
public:
    // The world's particle simulation, or null when the app added none.
    static ParticleSimulation* Of(const World& world);

    void OnAnimate(World& world) override;
    // The systems' moves and their collision reports (the handlers' work included).
    ProfileSection Section() const override { return ProfileSection::Particles; }

    int SystemCount() const;      // systems taking part now, at rest or not
    int AwakeSystemCount() const; // of which moved each frame

    // For ParticleSystem only.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    // The system has something to do again (played, emitted, enabled).
    void Wake(ParticleSystem& system);

private:
    // An awake system and when it was enabled; the list stays in that order. A system that
    // left during a pass leaves a hole until the pass ends.
    struct Entry {
        std::uint64_t order = 0;
        ParticleSystem* system = nullptr;
    };

    void Sleep(std::size_t index);
    void Compact();

    std::vector<Entry> awake_;
    std::size_t holes_ = 0;
    int members_ = 0;
    std::uint64_t nextOrder_ = 0;
    bool inPass_ = false;
    std::size_t passIndex_ = 0; // the entry moving now, while inPass_
};

} // namespace engine
