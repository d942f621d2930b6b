/*
 * Advances the physics world, hands the resulting contacts to gameplay components, and answers
 * ray, sphere sweep and overlap queries. A step fills a list of events, which then go out to both
 * sides of the pair, through buffers kept between steps. A query gives Bullet a collector: its
 * needsCollision drops unwanted colliders early, and its addSingleResult maps a hit back to a
 * ColliderEntry and filters it again. For rays and sweeps, MakeHit turns the collected fraction
 * and normal into a RaycastHit.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>
#include <utility>

namespace engine {

using physics_detail::ColliderEntry;
using physics_detail::ColliderOf;
using physics_detail::ContactEvent;
using physics_detail::FromBt;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

namespace {

// Stands in for an unlimited query length; levels are far smaller.
constexpr float kFarAway = 1e5f;
// A sweep hit closer than this to its start overlapped there.
constexpr float kStartOverlap = 1e-4f;

using Handlers = std::vector<std::pair<Ref<Component>, ContactHandler*>>;

// Which component types take contact reports, learnt once per type: the cast across to
// ContactHandler walks the type's whole hierarchy comparing names, too slow for every
// component of every report.
class HandlerTypes {
public:
    HandlerTypes() { known_.reserve(64); }
    // Searches by type_info address. A known type that is no handler returns null without a cast;
    // a known handler type is still cast, because the pointer must belong to this very object. If
    // a type had two type_info objects, it would merely be learnt twice.
    ContactHandler* Of(Component& component) {
        const std::type_info* type = &typeid(component);
        for (const auto& [known, handles] : known_)
            if (known == type)
                return handles ? dynamic_cast<ContactHandler*>(&component) : nullptr;
        auto* handler = dynamic_cast<ContactHandler*>(&component);
        known_.emplace_back(type, handler != nullptr);
        return handler;
    }

private:
    std::vector<std::pair<const std::type_info*, bool>> known_; // a few dozen types at most
};

// Appends to out without clearing it, so a trigger report can gather from the collider's object
// and then from its body's. Each raw handler pointer is paired with a Ref to its component, so the
// caller can tell that the component is gone before using the pointer.
void CollectHandlers(const GameObject& object, HandlerTypes& types, std::vector<Component*>& scratch,
                     Handlers& out) {
    scratch.clear();
    object.GetComponents(scratch);
    for (Component* component : scratch)
        if (ContactHandler* handler = types.Of(*component))
            out.emplace_back(Ref<Component>(component), handler);
}

// Null counts as not live, so callers may pass the result of Ref::Get() unchecked.
bool Live(const Collider* a, const Collider* b) {
    return a && b && a->InWorld() && b->InWorld();
}

const char* PhaseName(ContactEvent::Phase phase, bool trigger) {
    switch (phase) {
    case ContactEvent::Phase::Enter:
        return trigger ? "OnTriggerEnter" : "OnCollisionEnter";
    case ContactEvent::Phase::Stay:
        return trigger ? "OnTriggerStay" : "OnCollisionStay";
    case ContactEvent::Phase::Exit:
        break;
    }
    return trigger ? "OnTriggerExit" : "OnCollisionExit";
}

// The query's side of the filter: layer mask and triggers.
struct QueryFilter {
    int layerMask;
    QueryTriggers triggers;

    // The collectors apply this twice: in needsCollision, to skip a lone collider before its shape
    // is tested, and again for a hit, since only then is it known which part of a body was struck.
    bool Passes(const ColliderEntry& entry) const {
        if (entry.trigger && triggers == QueryTriggers::Ignore)
            return false;
        return PhysicsWorld::PassesMask(entry, layerMask);
    }
};

// A direction and reach for a query, or nothing to do.
struct Reach {
    // Of unit length once MakeReach succeeds, so a hit fraction times length is a distance in
    // world units.
    btVector3 direction;
    float length = 0;
};

// Fails for a direction that normalises to the zero vector and for a distance that is zero,
// negative or NaN: the form !(x > 0) also catches NaN. An infinite distance becomes kFarAway,
// because multiplying the direction by infinity would give infinite or NaN end points. A finite
// distance is kept as given, even beyond kFarAway.
bool MakeReach(Vector3 direction, float maxDistance, Reach& out) {
    const Vector3 unit = direction.Normalized();
    if (unit == Vector3{} || !(maxDistance > 0))
        return false;
    out.direction = ToBt(unit);
    out.length = std::isfinite(maxDistance) ? maxDistance : kFarAway;
    return true;
}

// The normal is made to face against the travel direction: a ray along +z that reports (0, 0, 1)
// has a dot product of 1, so the hit gets (0, 0, -1). It is also normalised here, so collectors
// may store it as Bullet gave it.
RaycastHit MakeHit(const ColliderEntry& entry, const btVector3& point, btVector3 normal,
                   const btVector3& along, float distance) {
    RaycastHit hit;
    if (normal.dot(along) > 0)
        normal = -normal; // meshes report either face
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.safeNormalize());
    hit.distance = distance;
    hit.collider = entry.component;
    hit.rigidbody = entry.component->AttachedRigidbody();
    hit.gameObject = &entry.component->Owner();
    return hit;
}

// Collects ray hits per collider, skipping the colliders that hold the ray's origin.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Found {
        const ColliderEntry* entry;
        btScalar fraction;
        btVector3 normal;
    };

    RayCollector(const PhysicsWorld& physics, QueryFilter passes, const btVector3& start, bool nearest)
        : world(physics), filter(passes), from(start), nearestOnly(nearest) {
        // Bullet's default ray against convex shapes is approximate: it reports hits millimetres
        // off the surface and misses boxes from a centimetre away.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == physics_detail::ColliderTag)
            return filter.Passes(*static_cast<const ColliderEntry*>(object->getUserPointer()));
        return true; // a body: its parts are checked one by one
    }

    // The returned fraction tells Bullet how far the ray still matters. A rejected hit returns
    // m_closestHitFraction unchanged; were it to shorten the ray, a collider around the origin or
    // one filtered out would hide those behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 stands for a
        // hit without such details.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* entry = ColliderOf(result.m_collisionObject, child);
        if (!entry || !filter.Passes(*entry) || world.Contains(*entry, from))
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_collisionObject = result.m_collisionObject;
        if (nearestOnly) {
            // Only the nearest is wanted: kept aside, so a ray that hits allocates nothing.
            if (!closest.entry || result.m_hitFraction < closest.fraction)
                closest = {entry, result.m_hitFraction, normal};
            // Shortening the ray lets Bullet pass over whatever lies further: after a hit at 0.4,
            // one at 0.7 no longer matters.
            m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
            return m_closestHitFraction;
        }
        // One entry per collider, holding its nearest hit: a mesh struck at 0.6 and then at 0.3
        // ends up once, with 0.3. The returned fraction is not shortened here, so colliders
        // further along are still reported.
        auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.entry == entry; });
        if (it == found.end())
            found.push_back({entry, result.m_hitFraction, normal});
        else if (result.m_hitFraction < it->fraction)
            *it = {entry, result.m_hitFraction, normal};
        return m_closestHitFraction;
    }

    const PhysicsWorld& world;
    QueryFilter filter;
    // Must be the same world-space point the ray test starts from, as addSingleResult uses it to
    // find the colliders that hold the origin.
    btVector3 from;
    bool nearestOnly;
    // A null entry means that nothing was hit.
    Found closest{nullptr, 0, {}};
    std::vector<Found> found; // every collider hit, unless nearestOnly
};

// The nearest sweep hit that did not overlap at the start.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(QueryFilter passes, float reach) : filter(passes), length(reach) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == physics_detail::ColliderTag)
            return filter.Passes(*static_cast<const ColliderEntry*>(object->getUserPointer()));
        return true;
    }

    // The fraction is scaled by the reach so that kStartOverlap is a real distance: a fraction of
    // 0.000005 is 0.00005 units over a reach of 10 and is rejected, but 0.005 units over 1000 and
    // is kept. A rejected hit leaves the closest fraction alone, so a collider overlapped at the
    // start does not stop the sweep.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* entry = ColliderOf(result.m_hitCollisionObject, child);
        if (!entry || !filter.Passes(*entry) || result.m_hitFraction * length <= kStartOverlap)
            return m_closestHitFraction;
        // Of two hits at the same fraction, the one reported first stays.
        if (result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        best = entry;
        point = result.m_hitPointLocal; // world space for sweeps
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    QueryFilter filter;
    float length;
    // Null until a hit is accepted; point and normal are set together with it and mean nothing
    // before that.
    const ColliderEntry* best = nullptr;
    btVector3 point;
    btVector3 normal;
};

// Every collider touching or inside the probe.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(QueryFilter passes, const btCollisionObject& query) : filter(passes), probe(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &probe)
            return false;
        if (object->getUserIndex() == physics_detail::ColliderTag)
            return filter.Passes(*static_cast<const ColliderEntry*>(object->getUserPointer()));
        return true;
    }

    // A positive distance is a gap between the shapes, so only touching or overlapping points
    // count. Bullet may pass the probe as either object, so the other one is looked up, with the
    // index that belongs to its side. Several points on one collider share an id and leave a
    // single entry in the map.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        if (point.getDistance() > 0)
            return 0;
        const bool probeFirst = wrap0->getCollisionObject() == &probe;
        const ColliderEntry* entry = probeFirst ? ColliderOf(wrap1->getCollisionObject(), index1)
                                                : ColliderOf(wrap0->getCollisionObject(), index0);
        if (entry && filter.Passes(*entry))
            found.emplace(entry->id, entry->component);
        return 0;
    }

    QueryFilter filter;
    const btCollisionObject& probe;
    std::map<std::uint64_t, Collider*> found; // by join order
};

} // namespace

PhysicsSystem::PhysicsSystem(World& world)
    : engine_(world), world_(std::make_unique<PhysicsWorld>(world)), delivery_(std::make_unique<Delivery>()) {
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Of(const World& world) {
    return world.GetSystem<PhysicsSystem>();
}

Vector3 PhysicsSystem::Gravity() const {
    return world_->Gravity();
}

void PhysicsSystem::SetGravity(Vector3 gravity) {
    world_->SetGravity(gravity);
}

// The range matches the 32 bits of LayerRule::meets. Outside it, a layer reads as the default
// rule, which meets everything, and SetLayerRule ignores the call.
LayerRule PhysicsSystem::GetLayerRule(int layer) const {
    return layer >= 0 && layer < 32 ? world_->GetLayerRule(layer) : LayerRule{};
}

void PhysicsSystem::SetLayerRule(int layer, LayerRule rule) {
    if (layer >= 0 && layer < 32)
        world_->SetLayerRule(layer, rule);
}

void PhysicsSystem::SyncTransforms() {
    world_->PushTransforms();
}

int PhysicsSystem::BodyCount() const {
    return static_cast<int>(world_->Bodies().size());
}

int PhysicsSystem::ColliderCount() const {
    return static_cast<int>(world_->Colliders().size());
}

// The buffers of the report delivery, kept from step to step so that a steady scene
// allocates nothing, with room for a busy step from the start (a level's first contacts).
// Reports go out one by one and handlers cannot start a step, so one set serves every report.
struct PhysicsSystem::Delivery {
    Delivery() {
        events.reserve(512);
        handlers.reserve(64);
        found.reserve(64);
        collision.contacts.reserve(64);
    }
    std::vector<ContactEvent> events;
    Handlers handlers;
    HandlerTypes types;
    std::vector<Component*> found;
    Collision collision;
};

// Contacts are gathered during Step and delivered after it has returned, so handlers never run in
// the middle of the simulation step.
void PhysicsSystem::OnPhysicsStep(World& world, float step) {
    Delivery& d = *delivery_;
    // The list outlives the step, and ContactTracker::Update appends to such a list without
    // clearing it; reports left in it would be delivered again.
    d.events.clear();
    world_->Step(step, d.events);
    if (d.events.empty())
        return;
    ProfileScope scope(world.Profiler(), ProfileSection::ContactCallbacks);
    // Events hold only an index and a count into this list, so it must stay unchanged until the
    // last report is out.
    const std::vector<ContactPoint>& points = world_->ContactPoints();

    // One side of one report: to the handlers on the receiving objects, while both
    // colliders are still in the world.
    auto deliver = [&](const ContactEvent& event, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                       bool mirrored) {
        // Looked up anew for each side, because a handler of an earlier report may have destroyed
        // a collider or taken it out of the world.
        Collider* self = selfRef.Get();
        Collider* other = otherRef.Get();
        if (!Live(self, other))
            return;
        Handlers& handlers = d.handlers;
        handlers.clear();
        Rigidbody* body = self->AttachedRigidbody();
        // A trigger report goes to the collider's own object and also to its body's; comparing the
        // two keeps handlers on a shared object from being told twice. A collision goes to the
        // body's object alone, or to the collider's own when it has no body.
        if (event.trigger) {
            CollectHandlers(self->Owner(), d.types, d.found, handlers);
            if (body && &body->Owner() != &self->Owner())
                CollectHandlers(body->Owner(), d.types, d.found, handlers);
        } else {
            CollectHandlers(body ? body->Owner() : self->Owner(), d.types, d.found, handlers);
        }
        if (handlers.empty())
            return; // nobody listens on this side
        Collision& collision = d.collision;
        collision.contacts.clear();
        if (!event.trigger) {
            collision.collider = other;
            collision.rigidbody = other->AttachedRigidbody();
            collision.gameObject = &other->Owner();
            collision.thisCollider = self;
            // The event is written from side a, with the velocity of b minus that of a. If a falls
            // at (0, -3, 0) onto a resting b, a is told (0, 3, 0) and the mirrored side b is told
            // (0, -3, 0): the velocity of the other as seen from the receiver.
            collision.relativeVelocity = mirrored ? -event.relativeVelocity : event.relativeVelocity;
            const auto first = points.begin() + static_cast<std::ptrdiff_t>(event.firstPoint);
            // The points are copied, so the flip below leaves the world's list as it was.
            collision.contacts.assign(first, first + static_cast<std::ptrdiff_t>(event.pointCount));
            if (mirrored)
                for (ContactPoint& p : collision.contacts) {
                    // Normals are stored pointing towards side a. For b they are reversed and the
                    // colliders swapped, so that on either side the normal points towards
                    // thisCollider.
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
        }
        const char* what = PhaseName(event.phase, event.trigger);
        // By index: the list is refilled for the next report only.
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            // Checked again before each handler, since the one before may have destroyed this
            // component or removed either collider. The raw handler pointer is used only after
            // this test.
            if (!handlers[i].first || !Live(selfRef.Get(), otherRef.Get()))
                continue;
            ContactHandler* h = handlers[i].second;
            world.Guard(handlers[i].first.Get(), what, [&] {
                switch (event.phase) {
                case ContactEvent::Phase::Enter:
                    event.trigger ? h->OnTriggerEnter(*other) : h->OnCollisionEnter(collision);
                    break;
                case ContactEvent::Phase::Stay:
                    event.trigger ? h->OnTriggerStay(*other) : h->OnCollisionStay(collision);
                    break;
                case ContactEvent::Phase::Exit:
                    event.trigger ? h->OnTriggerExit(*other) : h->OnCollisionExit(collision);
                    break;
                }
            });
        }
    };
    // Two passes over the same list: trigger reports go out before the first collision report, and
    // each group keeps the order of the events. Within a report, side a hears before side b.
    for (bool triggers : {true, false})
        for (const ContactEvent& event : d.events)
            if (event.trigger == triggers) {
                deliver(event, event.a, event.b, false);
                deliver(event, event.b, event.a, true);
            }
}

// Writes hit only when it returns true; otherwise the caller's value stays.
bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                            RaycastHit& hit, QueryTriggers triggers) const {
    Reach reach;
    if (!MakeReach(direction, maxDistance, reach))
        return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + reach.direction * reach.length;
    RayCollector collector(*world_, {layerMask, triggers}, from, true);
    world_->Dynamics().rayTest(from, to, collector);
    const RayCollector::Found* best = collector.closest.entry ? &collector.closest : nullptr;
    if (!best)
        return false;
    // The fraction gives both point and distance: with a reach of 20, a fraction of 0.25 lies 5
    // units along the ray.
    hit = MakeHit(*best->entry, from.lerp(to, best->fraction), best->normal, reach.direction,
                  best->fraction * reach.length);
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    Reach reach;
    if (!MakeReach(direction, maxDistance, reach))
        return hits;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + reach.direction * reach.length;
    RayCollector collector(*world_, {layerMask, triggers}, from, false);
    world_->Dynamics().rayTest(from, to, collector);
    // Bullet reports hits in no order of distance, so they are sorted from near to far; the stable
    // sort keeps equal fractions in the order they were found.
    std::stable_sort(collector.found.begin(), collector.found.end(),
                     [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& f : collector.found)
        hits.push_back(MakeHit(*f.entry, from.lerp(to, f.fraction), f.normal, reach.direction,
                               f.fraction * reach.length));
    return hits;
}

bool PhysicsSystem::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                               int layerMask, RaycastHit& hit, QueryTriggers triggers) const {
    // The form !(radius >= 0) refuses NaN as well as negative values, and isfinite refuses
    // infinity. A radius of 0 is accepted.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        engine_.Log().Warning("SphereCast with radius " + std::to_string(radius) +
                              " refused: it must be 0 or more");
        return false;
    }
    Reach reach;
    if (!MakeReach(direction, maxDistance, reach))
        return false;
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + reach.direction * reach.length;
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    SweepCollector collector({layerMask, triggers}, reach.length);
    world_->Dynamics().convexSweepTest(&sphere, start, end, collector);
    if (!collector.best)
        return false;
    // The point lies on the surface that was hit, while the distance is how far the sphere's
    // centre travelled: a fraction of 0.5 over a reach of 8 gives 4.
    hit = MakeHit(*collector.best, collector.point, collector.normal, reach.direction,
                  collector.m_closestHitFraction * reach.length);
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                    QueryTriggers triggers) const {
    std::vector<Collider*> colliders;
    if (!(radius >= 0) || !std::isfinite(radius)) {
        engine_.Log().Warning("OverlapSphere with radius " + std::to_string(radius) +
                              " refused: it must be 0 or more");
        return colliders;
    }
    btSphereShape sphere(radius);
    // A temporary object that is not added to the world. It refers to the sphere above without
    // owning it, so the sphere must outlive the test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector({layerMask, triggers}, probe);
    world_->Dynamics().contactTest(&probe, collector);
    // The map is walked by ascending id, so the result does not depend on the order in which
    // Bullet found the contacts.
    for (const auto& [id, collider] : collector.found)
        colliders.push_back(collider);
    return colliders;
}

} // namespace engine
