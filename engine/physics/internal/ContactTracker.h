#pragma once

#include "engine/physics/internal/ContactEvent.h"
#include "engine/physics/internal/EntryLookup.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics_detail {

// Turns the contact manifolds of each step into enter / stay / exit reports by comparing
// the touching pairs with those of the step before. A pair touches when one of its points
// lies at distance <= 0. A pair whose two objects are both asleep keeps its state and
// reports nothing.
class ContactTracker {
public:
    ContactTracker();
    // Reads the manifolds after a step; appends the reports in pair order.
    void Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events);
    // Drops every pair of a collider leaving the world, without reports.
    void Forget(const ColliderEntry& entry);
    std::size_t PairCount() const { return previous_.size(); }
    // The points of the last Update's reports (ContactEvent::firstPoint, pointCount).
    const std::vector<ContactPoint>& Points() const { return points_; }

private:
    struct Touch {
        ColliderEntry* a = nullptr; // a->id < b->id
        ColliderEntry* b = nullptr;
        std::size_t firstPoint = 0; // this step's in points_, normals towards a; none in kept pairs
        std::size_t pointCount = 0;
    };
    // A run of one manifold's points that belong to one pair, in the manifold's order. Runs
    // are sorted, not points: a manifold holds up to four points of (nearly always) one pair.
    struct Run {
        std::uint64_t idA = 0; // a->id, the sort keys held here to keep the sort off the entries
        std::uint64_t idB = 0;
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        std::uint32_t first = 0; // in points_, in gathering order
        std::uint32_t count = 0;
    };

    static ContactEvent Report(ContactEvent::Phase phase, const Touch& touch);

    // Every buffer is kept from step to step, so a steady scene allocates nothing here.
    std::vector<Run> runs_;
    std::vector<ContactPoint> gathered_; // this step's points, manifold order, normals towards a
    std::vector<ContactPoint> points_;
    std::vector<Touch> current_;
    std::vector<Touch> previous_;
    std::vector<Touch> next_;
};

} // namespace engine::physics_detail
