#include "engine/physics/internal/ContactTracker.h"

#include "engine/physics/Collider.h"

#include <algorithm>
#include <utility>

namespace engine::physics_detail {

namespace {

// How far apart two shapes may sit and still touch. A body that has come to rest on another
// settles at a separation of 0 give or take rounding; a positive hair there must not read as
// leaving, or a resting walker would lose its ground after a moment of standing.
constexpr btScalar kTouchSlop = 0.001f;

std::pair<std::uint64_t, std::uint64_t> Key(const ColliderEntry* a, const ColliderEntry* b) {
    return {a->id, b->id};
}

// Neither side can move: Bullet skips the pair, so its state stands as it was.
bool Asleep(const ColliderEntry& a, const ColliderEntry& b) {
    return !a.CollisionObject()->isActive() && !b.CollisionObject()->isActive();
}

Vector3 VelocityOf(const ColliderEntry& entry) {
    return entry.body ? entry.body->startVelocity : Vector3{};
}

} // namespace

// Room for a busy step's pairs from the start, so the first contacts of a level allocate
// nothing in their frame either.
ContactTracker::ContactTracker() {
    constexpr std::size_t pairs = 256;
    runs_.reserve(pairs);
    gathered_.reserve(4 * pairs);
    points_.reserve(4 * pairs);
    current_.reserve(pairs);
    previous_.reserve(pairs);
    next_.reserve(pairs);
}

ContactEvent ContactTracker::Report(ContactEvent::Phase phase, const Touch& touch) {
    ContactEvent event;
    event.phase = phase;
    event.trigger = touch.a->trigger || touch.b->trigger;
    event.a = touch.a->component;
    event.b = touch.b->component;
    event.relativeVelocity = VelocityOf(*touch.b) - VelocityOf(*touch.a);
    if (phase != ContactEvent::Phase::Exit && !event.trigger) {
        event.firstPoint = touch.firstPoint;
        event.pointCount = touch.pointCount;
    }
    return event;
}

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events) {
    runs_.clear();
    gathered_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            if (p.getDistance() > kTouchSlop)
                continue;
            ColliderEntry* e0 = ColliderOf(body0, p.m_index0);
            ColliderEntry* e1 = ColliderOf(body1, p.m_index1);
            if (!e0 || !e1 || e0 == e1)
                continue;
            const bool swapped = e1->id < e0->id;
            ColliderEntry* a = swapped ? e1 : e0;
            ColliderEntry* b = swapped ? e0 : e1;
            ContactPoint point;
            point.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            point.separation = p.getDistance();
            // Bullet's normal points from body1 towards body0.
            const Vector3 towards0 = FromBt(p.m_normalWorldOnB);
            point.normal = swapped ? -towards0 : towards0;
            point.thisCollider = a->component;
            point.otherCollider = b->component;
            // A point of the pair the last point belonged to extends that run.
            if (runs_.empty() || runs_.back().a != a || runs_.back().b != b ||
                runs_.back().first + runs_.back().count != gathered_.size())
                runs_.push_back({a->id, b->id, a, b, static_cast<std::uint32_t>(gathered_.size()), 0});
            ++runs_.back().count;
            gathered_.push_back(point);
        }
    }
    // In pair order, each pair's points in manifold order: the gathering order breaks ties.
    std::sort(runs_.begin(), runs_.end(), [](const Run& x, const Run& y) {
        if (x.idA != y.idA)
            return x.idA < y.idA;
        if (x.idB != y.idB)
            return x.idB < y.idB;
        return x.first < y.first;
    });
    current_.clear();
    points_.clear();
    for (const Run& run : runs_) {
        if (current_.empty() || current_.back().a != run.a || current_.back().b != run.b)
            current_.push_back({run.a, run.b, points_.size(), 0});
        points_.insert(points_.end(), gathered_.begin() + run.first,
                       gathered_.begin() + run.first + run.count);
        current_.back().pointCount += run.count;
    }

    // Both lists are in pair order: one merge gives exits, stays and enters. The kept
    // pairs need no points: exits carry none.
    next_.clear();
    auto keep = [&](const Touch& t) {
        next_.push_back({t.a, t.b, 0, 0});
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
        const bool onlyBefore =
            j == current_.size() ||
            (i < previous_.size() && Key(previous_[i].a, previous_[i].b) < Key(current_[j].a, current_[j].b));
        const bool onlyNow =
            !onlyBefore && (i == previous_.size() ||
                            Key(current_[j].a, current_[j].b) < Key(previous_[i].a, previous_[i].b));
        if (onlyBefore) {
            Touch& before = previous_[i++];
            if (Asleep(*before.a, *before.b))
                keep(before);
            else
                events.push_back(Report(ContactEvent::Phase::Exit, before));
        } else if (onlyNow) {
            Touch& now = current_[j++];
            if (Asleep(*now.a, *now.b))
                continue; // a stale manifold of a pair that never woke
            keep(now);
            events.push_back(Report(ContactEvent::Phase::Enter, now));
        } else {
            ++i;
            Touch& now = current_[j++];
            keep(now);
            if (!Asleep(*now.a, *now.b))
                events.push_back(Report(ContactEvent::Phase::Stay, now));
        }
    }
    std::swap(previous_, next_);
}

void ContactTracker::Forget(const ColliderEntry& entry) {
    std::erase_if(previous_, [&](const Touch& t) { return t.a == &entry || t.b == &entry; });
}

} // namespace engine::physics_detail
