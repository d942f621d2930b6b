#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <cstddef>

namespace engine {
class Collider;
}

namespace engine::physics_detail {

// One report for one pair, as seen from collider a; b sees it mirrored.
struct ContactEvent {
    enum class Phase { Enter, Stay, Exit };

    Phase phase = Phase::Enter;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
    Vector3 relativeVelocity; // b's velocity relative to a's at the start of the step
    // The step's points of the pair in ContactTracker::Points(), normals towards a; none in
    // exits and trigger reports.
    std::size_t firstPoint = 0;
    std::size_t pointCount = 0;
};

} // namespace engine::physics_detail
