#include "engine/particles/ParticleSimulation.h"

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace engine {

ParticleSimulation* ParticleSimulation::Of(const World& world) {
    return world.GetSystem<ParticleSimulation>();
}

void ParticleSimulation::Add(ParticleSystem& system) {
    if (system.simulationOrder_ != ParticleSystem::NotSimulated)
        return;
    system.simulationOrder_ = nextOrder_++;
    ++members_;
    Wake(system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    if (system.simulationOrder_ == ParticleSystem::NotSimulated)
        return;
    if (system.awake_) {
        const auto at = std::lower_bound(awake_.begin(), awake_.end(), system.simulationOrder_,
                                         [](const Entry& e, std::uint64_t order) { return e.order < order; });
        // The one entry of this order that holds the system (a hole of the same order may
        // stand beside it).
        for (auto it = at; it != awake_.end() && it->order == system.simulationOrder_; ++it)
            if (it->system == &system) {
                it->system = nullptr;
                ++holes_;
                break;
            }
        system.awake_ = false;
    }
    system.simulationOrder_ = ParticleSystem::NotSimulated;
    --members_;
    if (!inPass_)
        Compact();
}

void ParticleSimulation::Wake(ParticleSystem& system) {
    if (system.awake_ || system.simulationOrder_ == ParticleSystem::NotSimulated)
        return;
    system.awake_ = true;
    const auto at = std::lower_bound(awake_.begin(), awake_.end(), system.simulationOrder_,
                                     [](const Entry& e, std::uint64_t order) { return e.order < order; });
    const auto index = static_cast<std::size_t>(at - awake_.begin());
    awake_.insert(at, {system.simulationOrder_, &system});
    // Woken during the pass: one enabled before the system moving now waits for the next
    // frame, one enabled after it moves in this one, as if it had never rested.
    if (inPass_ && index <= passIndex_)
        ++passIndex_;
}

void ParticleSimulation::Sleep(std::size_t index) {
    awake_[index].system->awake_ = false;
    awake_[index].system = nullptr;
    ++holes_;
}

void ParticleSimulation::Compact() {
    if (holes_ == 0)
        return;
    std::erase_if(awake_, [](const Entry& e) { return e.system == nullptr; });
    holes_ = 0;
}

int ParticleSimulation::SystemCount() const {
    return members_;
}

int ParticleSimulation::AwakeSystemCount() const {
    return static_cast<int>(awake_.size() - holes_);
}

void ParticleSimulation::OnAnimate(World& world) {
    const float dt = world.Time().deltaTime;
    // Systems enabled during the pass (a hit that places an explosion) start next frame.
    const std::uint64_t enabledBefore = nextOrder_;
    inPass_ = true;
    for (passIndex_ = 0; passIndex_ < awake_.size(); ++passIndex_) {
        ParticleSystem* system = awake_[passIndex_].system;
        if (!system)
            continue;
        if (awake_[passIndex_].order >= enabledBefore)
            break;
        world.Guard(system, "particle simulation", [system, dt] { system->Simulate(dt); });
        // A system at rest stays so until something wakes it: moving it changes nothing.
        if (awake_[passIndex_].system == system && system->AtRest())
            Sleep(passIndex_);
    }
    inPass_ = false;
    Compact();
}

} // namespace engine
