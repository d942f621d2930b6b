#include "engine/particles/ParticleSimulation.h"

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace engine {

ParticleSimulation* ParticleSimulation::Of(const World& world) {
    return world.GetSystem<ParticleSimulation>();
}

void ParticleSimulation::Add(ParticleSystem& system) {
    if (system.simulationSlot_ >= 0)
        return;
    system.simulationSlot_ = static_cast<int>(systems_.size());
    systems_.push_back(&system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    if (system.simulationSlot_ < 0)
        return;
    systems_[static_cast<std::size_t>(system.simulationSlot_)] = nullptr;
    system.simulationSlot_ = -1;
    ++holes_;
}

int ParticleSimulation::SystemCount() const {
    return static_cast<int>(systems_.size() - holes_);
}

void ParticleSimulation::OnAnimate(World& world) {
    const float dt = world.Time().deltaTime;
    // Systems enabled during the pass (a hit that places an explosion) start next frame.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ParticleSystem* system = systems_[i])
            world.Guard(system, "particle simulation", [system, dt] { system->Simulate(dt); });
    if (holes_ == 0)
        return;
    std::erase(systems_, nullptr);
    holes_ = 0;
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->simulationSlot_ = static_cast<int>(i);
}

} // namespace engine
