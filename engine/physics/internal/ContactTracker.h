#pragma once

#include "engine/physics/internal/ContactEvent.h"
#include "engine/physics/internal/EntryLookup.h"

#include <cstddef>
#include <vector>

namespace engine::physics_detail {

// Turns the contact manifolds of each step into enter / stay / exit reports by comparing
// the touching pairs with those of the step before. A pair touches when one of its points
// lies at distance <= 0. A pair whose two objects are both asleep keeps its state and
// reports nothing.
class ContactTracker {
public:
    // Reads the manifolds after a step; appends the reports in pair order.
    void Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events);
    // Drops every pair of a collider leaving the world, without reports.
    void Forget(const ColliderEntry& entry);
    std::size_t PairCount() const { return previous_.size(); }

private:
    struct Touch {
        ColliderEntry* a = nullptr; // a->id < b->id
        ColliderEntry* b = nullptr;
        std::vector<ContactPoint> points; // this step's, normals towards a; none in kept pairs
    };
    struct RawPoint {
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        ContactPoint point;
    };

    static ContactEvent Report(ContactEvent::Phase phase, Touch& touch); // takes the points

    std::vector<RawPoint> raw_;
    std::vector<Touch> current_;
    std::vector<Touch> previous_;
    std::vector<Touch> next_;
};

} // namespace engine::physics_detail
