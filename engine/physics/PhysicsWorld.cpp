/*
 * Mirrors the engine's rigidbodies and colliders into a Bullet world and carries poses both ways.
 * A collider with no body above it becomes a static object, a trigger under a body becomes a
 * follower with its own object, and a solid one becomes a part of its body's compound shape. Step
 * pushes transforms in, simulates, pulls poses out and then reads the contacts. The synced pose
 * kept on each entry is what tells a move by game code from one by the simulation. Adding or
 * removing a part goes through Rebuild and Configure, which take the body out of the Bullet world
 * and put it back.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameTime.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ContactSolver.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Bullet multiplies the friction of the two sides by default, so a touching pair gets 0.6 * 0.6 =
// 0.36.
constexpr btScalar kFriction = 0.6f;
constexpr btScalar kSleepLinear = 0.1f;  // units/s; Bullet's own 0.8 would freeze slow pushes
constexpr btScalar kSleepAngular = 0.1f; // radians/s
constexpr btScalar kWakeMargin = 0.05f;  // units around a changed collider
// Contact solver passes a step (Bullet's default is 10). Warm starting carries each contact's
// impulse over from the step before, so resting stacks converge in a few passes: a stack of
// five crates stands as before and sinks 4 mm more into itself, and the solver's time drops
// by about a third (docs/performance.md).
constexpr int kSolverIterations = 5;
// How far ahead of a moving proxy the broadphase stretches its tree box, in the proxy's own
// half extents along the way it moves. Bullet's 0 leaves a 5 cm margin, which a walker
// crosses every step or two, and each crossing re-inserts the proxy and walks both trees
// for it; one half extent ahead, a soldier's body and head are re-inserted every few steps.
// The boxes only decide which pairs the narrow phase looks at, never what it finds.
constexpr btScalar kBroadphasePrediction = 1.0f;
// Objects added here share one group and accept all groups; which pairs form is left to
// PairFilter, which does not look at these values.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

// Scale is not part of the pose; BuildShape works it into the shape instead.
btTransform ObjectPose(const Transform& t) {
    return ToBt(t.Position(), t.Rotation());
}

// Bullet keeps (1 - d)^dt of the velocity per step; this d keeps 1 / (1 + drag * DT).
btScalar BulletDamping(float drag) {
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With a step of 0.02 s, say, and drag 1, one
    // step should keep 1 / 1.02 = 0.980; raised to the power 50 that is 0.371, so d = 0.629, and
    // Bullet's 0.371^0.02 gives 0.980 again.
    constexpr float dt = GameTime::FixedDeltaTime;
    // Written as a negation so that NaN counts as no drag, along with zero and negative values.
    if (!(drag > 0.0f))
        return 0;
    const float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

enum class Motion { Static, Kinematic, Dynamic };

// What the pair filter needs to know about one object. body stays null for static colliders, and
// an object with neither tag keeps the defaults: static, no trigger, layer 0.
struct Side {
    Motion motion = Motion::Static;
    bool trigger = false;
    const BodyEntry* body = nullptr;
    int layer = 0;
};

// An object with a body is reported as Kinematic or Dynamic, not Static, even though Bullet also
// flags a body of mass 0 as static.
Motion MotionOf(const BodyEntry& body) {
    return body.body->isKinematicObject() ? Motion::Kinematic : Motion::Dynamic;
}

// A body's own object is not a trigger, because triggers below a body get objects of their own.
// Its layer is that of the object holding the Rigidbody, even when some parts sit on children with
// other layers. A collider entry linked to a body reports that body's motion but its own layer.
Side SideOf(const btCollisionObject* object) {
    if (const BodyEntry* body = BodyOf(object))
        return {MotionOf(*body), false, body, body->component->Owner().Layer()};
    if (object->getUserIndex() != ColliderTag)
        return {};
    const auto* collider = static_cast<const ColliderEntry*>(object->getUserPointer());
    const int layer = collider->component->Owner().Layer();
    if (!collider->body)
        return {Motion::Static, collider->trigger, nullptr, layer};
    return {MotionOf(*collider->body), collider->trigger, collider->body, layer};
}

// Whether side a's layer rule lets b in.
bool LayersMeet(const LayerRules& rules, const Side& a, const Side& b) {
    // The & 31 keeps both the index and the shift within 0..31, so layer 33 reads as layer 1. With
    // meets = 5 (binary 101), b gets in from layer 0 or 2, and a trigger b also needs
    // meetsTriggers.
    const LayerRule& rule = rules[static_cast<std::size_t>(a.layer & 31)];
    return (rule.meets & (1 << (b.layer & 31))) != 0 && (rule.meetsTriggers || !b.trigger);
}

void Erase(EntryList& list, const ColliderEntry* entry) {
    std::erase(list, entry);
}

} // namespace

// Collisions need a dynamic body; triggers need a body of either kind on one side. The
// colliders of one body never meet each other.
bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                       btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!o0 || !o1)
        return false;
    const Side a = SideOf(o0);
    const Side b = SideOf(o1);
    if (a.body && a.body == b.body)
        return false;
    if (!LayersMeet(*rules, a, b) || !LayersMeet(*rules, b, a))
        return false;
    if (a.trigger || b.trigger)
        return a.motion != Motion::Static || b.motion != Motion::Static;
    // A kinematic body against a static wall or another kinematic body forms no pair, so no
    // contact is computed for it.
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

// Later parts receive raw pointers to earlier ones: the configuration goes to the dispatcher, and
// all four go to the dynamics world. They must exist before it and outlive it, so the order in
// which the members are declared matters.
PhysicsWorld::PhysicsWorld(World& engine)
    : engine_(engine), configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()), solver_(std::make_unique<ContactSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())) {
    // Boxes at rest on boxes keep their contact points between tests (BoxPairAlgorithm).
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxPairs_);
    dynamics_->setGravity(ToBt(gravity_));
    // The filter reads rules_ through this pointer, so a changed rule counts from the next pair
    // tested without setting the filter up again.
    filter_.rules = &rules_;
    dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Static colliders do not move unless we move them, and then we update them ourselves.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getSolverInfo().m_numIterations = kSolverIterations;
    broadphase_->setVelocityPrediction(kBroadphasePrediction);
}

// Components can outlive this world, so their back pointers are cleared; a null entry_ is what the
// methods here read as "not in the world". Bullet holds raw pointers to the objects, so each
// object leaves it before its entry is freed. Parts have no object and leave with their body.
PhysicsWorld::~PhysicsWorld() {
    for (auto& c : colliders_) {
        if (c->object)
            dynamics_->removeCollisionObject(c->object.get());
        c->component->entry_ = nullptr;
        c->component->system_ = nullptr;
    }
    for (auto& b : bodies_) {
        dynamics_->removeRigidBody(b->body.get());
        b->component->entry_ = nullptr;
        b->component->system_ = nullptr;
    }
    // Cleared only once the bodies have left the Bullet world, because those bodies collide
    // through shapes that the collider entries own.
    colliders_.clear();
    bodies_.clear();
}

// Fills shape and centerOffset, and mesh for a mesh. When it returns false no shape has been set,
// error says why, and the caller discards the entry.
bool PhysicsWorld::BuildShape(ColliderEntry& entry, const ColliderShape& shape, Vector3 scale,
                              std::string& error) const {
    // Sizes take the absolute scale, while the centre and mesh vertices take the signed one. Under
    // scale.x = -2 a box of size 1 is 2 wide, and its centre at x = 3 moves to x = -6, on the
    // mirrored side.
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    entry.centerOffset = btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(shape.center, scale)));
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        const Vector3 half = Vector3::Scale(shape.size, s) * 0.5f;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin lies inside the box; thin boxes need a thinner one.
        const float thinnest = std::min({half.x, half.y, half.z});
        if (thinnest < box->getMargin())
            box->setMargin(thinnest);
        entry.shape = std::move(box);
        return true;
    }
    case ColliderShape::Kind::Sphere:
        // A sphere stays round under uneven scale because the largest axis decides: radius 0.5
        // under scale (1, 3, 2) becomes 1.5.
        entry.shape = std::make_unique<btSphereShape>(shape.radius * std::max({s.x, s.y, s.z}));
        return true;
    case ColliderShape::Kind::Capsule: {
        // Bullet's capsule takes the length between the centres of its two caps, so radius 0.5
        // with between = 1 stands 1 + 2 * 0.5 = 2 tall.
        const ColliderShape::ScaledCapsule c = shape.Capsule(s);
        if (c.axis == 0)
            entry.shape = std::make_unique<btCapsuleShapeX>(c.radius, c.between);
        else if (c.axis == 2)
            entry.shape = std::make_unique<btCapsuleShapeZ>(c.radius, c.between);
        else
            entry.shape = std::make_unique<btCapsuleShape>(c.radius, c.between);
        return true;
    }
    case ColliderShape::Kind::Mesh: {
        static const std::vector<Vector3> noVertices;
        static const std::vector<int> noTriangles;
        // A null list is read as an empty one. Without triangles the mesh is refused just below;
        // without vertices the first index already fails the range check.
        const auto& vertices = shape.vertices ? *shape.vertices : noVertices;
        const auto& triangles = shape.triangles ? *shape.triangles : noTriangles;
        if (triangles.empty()) {
            error = "it has no triangles";
            return false;
        }
        if (triangles.size() % 3 != 0) {
            error = "triangles holds " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
            return false;
        }
        // All indices are checked before anything is built, because at() below reads vertices
        // without a check. With 4 vertices, 0 to 3 pass and 4 is refused.
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size()) {
                error = "triangles[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) +
                        " is out of range (" + std::to_string(vertices.size()) + " vertices)";
                return false;
            }
        }
        // The Bullet shape reads its triangles from this mesh and does not copy them, so the entry
        // has to keep both.
        entry.mesh = std::make_unique<btTriangleMesh>();
        auto at = [&](std::size_t i) {
            return ToBt(Vector3::Scale(vertices[static_cast<std::size_t>(triangles[i])], scale));
        };
        for (std::size_t i = 0; i < triangles.size(); i += 3)
            entry.mesh->addTriangle(at(i), at(i + 1), at(i + 2));
        entry.shape = std::make_unique<btBvhTriangleMeshShape>(entry.mesh.get(), true);
        return true;
    }
    }
    error = "unknown shape";
    return false;
}

// Finds the nearest Rigidbody, from the collider's own object upwards. The search ends at the
// first one found: if that one is not in the world the result is null, not a body further up, and
// the collider then joins as static.
Rigidbody* PhysicsWorld::BodyAbove(const Collider& collider) const {
    for (GameObject* o = &collider.Owner(); o; o = o->Parent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>())
            return body->entry_ ? body : nullptr;
    return nullptr;
}

// Appends the colliders in the world that the body on the top object carries. A child with its own
// Rigidbody ends the descent, which matches BodyAbove: colliders from there down belong to that
// nearer body.
void PhysicsWorld::CollectColliders(GameObject& object, bool top, std::vector<Collider*>& out) const {
    if (!top && object.GetComponent<Rigidbody>())
        return;
    // Only what this object adds is filtered; the entries before first went through the same test
    // in earlier calls.
    const std::size_t first = out.size();
    object.GetComponents(out);
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                             [](const Collider* c) { return !c->entry_; }),
              out.end());
    for (const auto& child : object.Children())
        CollectColliders(*child, false, out);
}

// Reads the shape and reports faults before anything is registered, so each early return leaves
// the component without an entry and the Bullet world unchanged.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.entry_)
        return;
    Rigidbody* rigidbody = BodyAbove(collider);
    const ColliderShape shape = collider.Shape();
    // Named only in a fault: colliders join the world every time their object is shown.
    auto who = [&collider] {
        return collider.Type().name + " on '" + collider.Owner().Name() + "'";
    };
    if (shape.kind == ColliderShape::Kind::Mesh && rigidbody) {
        engine_.Log().Error(who() +
                            " is left out of the physics world: it would move with the Rigidbody on '" +
                            rigidbody->Owner().Name() + "', and meshes are for static geometry only");
        return;
    }
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& entry = *owned;
    entry.component = &collider;
    entry.trigger = collider.IsTrigger();
    const Transform& transform = collider.GetTransform();
    std::string error;
    if (!BuildShape(entry, shape, transform.LossyScale(), error)) {
        engine_.Log().Error(who() + " is left out of the physics world: " + error);
        return;
    }
    // Ids count up and so keep the order of joining, which colliders_ itself loses when Drop moves
    // its last entry into a gap.
    entry.id = nextId_++;
    entry.syncedPosition = transform.Position();
    entry.syncedRotation = transform.Rotation();
    const btTransform objectPose = ToBt(entry.syncedPosition, entry.syncedRotation);
    // The index is noted before the push, so it equals the entry's place in colliders_ and Drop
    // can find it without a search.
    entry.slot = colliders_.size();
    colliders_.push_back(std::move(owned));
    // Entries are allocated one by one, so this pointer, and the ones handed to Bullet, stay valid
    // when colliders_ grows or is reordered.
    collider.entry_ = &entry;

    if (!rigidbody) {
        entry.role = ColliderRole::Static;
        entry.object = std::make_unique<btCollisionObject>();
        entry.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        (entry.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    } else if (entry.trigger) {
        entry.role = ColliderRole::Follower;
        entry.object = std::make_unique<btCollisionObject>();
        // Kinematic with no contact response: Bullet refreshes the bounds while the object is
        // active and finds its contacts, but the solver pushes nothing because of them.
        entry.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        entry.role = ColliderRole::Part;
    }
    if (entry.object) {
        entry.object->setCollisionShape(entry.shape.get());
        // Bullet's object sits at the centre of the shape, not at the transform's origin. With the
        // unrotated transform at x = 5 and a centre offset of 1, it is placed at x = 6.
        entry.object->setWorldTransform(objectPose * entry.centerOffset);
        entry.object->setFriction(kFriction);
        entry.object->setUserPointer(&entry);
        entry.object->setUserIndex(ColliderTag);
        dynamics_->addCollisionObject(entry.object.get(), kGroup, kMask);
    }
    if (entry.role == ColliderRole::Static) {
        // A sleeping object is passed over by Bullet's bounds update in each step, which is why
        // PushTransforms refreshes a moved static collider itself. Bodies asleep nearby are woken
        // so that they react to the newcomer.
        entry.object->forceActivationState(ISLAND_SLEEPING);
        WakeAround(*entry.object);
        return;
    }
    // The pointer is set here: without a rigidbody the role was Static and the method has
    // returned, and BodyAbove returns only bodies whose entry_ is set.
    BodyEntry& body = *rigidbody->entry_;
    entry.body = &body;
    if (entry.role == ColliderRole::Follower) {
        entry.object->forceActivationState(body.body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
        body.followers.push_back(&entry);
        return;
    }
    // local is the shape's centre in the body's frame. On the body's own object the offset is used
    // as it is, free of rounding, so a centred box stays exactly at identity, as Rebuild's
    // single-shape path needs. On a child, unrotated: body at x = 10, child at x = 12 and offset 1
    // give -10 + 12 + 1 = 3.
    if (&collider.Owner() == &rigidbody->Owner())
        entry.local = entry.centerOffset;
    else
        entry.local = ObjectPose(rigidbody->GetTransform()).inverse() * objectPose * entry.centerOffset;
    body.parts.push_back(&entry);
    Rebuild(body);
}

// Takes the entry out of Bullet but leaves it allocated; Drop has to follow. For a part, the entry
// leaves the list before Rebuild, so the new compound no longer refers to the shape that Drop is
// about to free.
void PhysicsWorld::Detach(ColliderEntry& entry) {
    switch (entry.role) {
    case ColliderRole::Static:
        // Has to run before the removal, since WakeAround reads the broadphase proxy that the
        // removal destroys.
        WakeAround(*entry.object);
        dynamics_->removeCollisionObject(entry.object.get());
        break;
    case ColliderRole::Follower:
        Erase(entry.body->followers, &entry);
        dynamics_->removeCollisionObject(entry.object.get());
        break;
    case ColliderRole::Part:
        Erase(entry.body->parts, &entry);
        Rebuild(*entry.body);
        break;
    }
}

// Frees the entry, so references to it are dead afterwards. The last entry fills the gap: with
// five entries, dropping slot 1 moves the one from slot 4 there and sets its slot to 1. The order
// of colliders_ therefore changes.
void PhysicsWorld::Drop(ColliderEntry& entry) {
    contacts_.Forget(entry);
    entry.component->entry_ = nullptr;
    const std::size_t slot = entry.slot;
    if (slot + 1 != colliders_.size()) {
        std::swap(colliders_[slot], colliders_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry)
        return;
    Detach(*entry);
    Drop(*entry);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.entry_)
        return;
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& entry = *owned;
    entry.component = &rigidbody;
    // The body starts with an empty compound, because Bullet takes in only bodies that have a
    // shape.
    entry.compound = std::make_unique<btCompoundShape>();
    // The null argument is the motion state: PushTransforms and PullTransforms carry the poses
    // instead.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, entry.compound.get());
    info.m_friction = kFriction;
    entry.body = std::make_unique<btRigidBody>(info);
    entry.body->setUserPointer(&entry);
    entry.body->setUserIndex(BodyTag);
    // Without this flag addRigidBody would overwrite the body's gravity with the world's, and a
    // body with useGravity_ off would fall.
    entry.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    const Transform& transform = rigidbody.GetTransform();
    entry.syncedPosition = transform.Position();
    entry.syncedRotation = transform.Rotation();
    const btTransform pose = ToBt(entry.syncedPosition, entry.syncedRotation);
    entry.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so they
    // start out equal.
    entry.body->setInterpolationWorldTransform(pose);
    entry.slot = bodies_.size();
    bodies_.push_back(std::move(owned));
    rigidbody.entry_ = &entry;
    Configure(entry);
    // Follows Configure, which sets the angular factor read here: with rotation frozen the factor
    // is 0 and a stored spin is dropped. The stored values may come from RemoveBody, so a body
    // that leaves and rejoins goes on at its old velocity.
    if (!rigidbody.isKinematic_) {
        entry.body->setLinearVelocity(ToBt(rigidbody.velocity_));
        entry.body->setAngularVelocity(ToBt(rigidbody.angularVelocity_) * entry.body->getAngularFactor());
    }
    // Colliders already in the world on this object and below now move with this body.
    std::vector<Collider*>& riders = scratchColliders_;
    riders.clear();
    CollectColliders(rigidbody.Owner(), true, riders);
    // Leaving and rejoining gives each collider a new role, because BodyAbove now finds this body:
    // a static box turns into a part. A mesh leaves too, but AddCollider then refuses it with an
    // error and it stays out. The list holds components because the entries are replaced.
    for (Collider* c : riders) {
        if (c->entry_->body == &entry)
            continue;
        RemoveCollider(*c);
        AddCollider(*c);
    }
}

// Takes the body and the colliders it carries out of the world, and saves its velocities in the
// component first. With rehome set, the active colliders join again, as static ones or under a
// body further up.
void PhysicsWorld::RemoveBody(Rigidbody& rigidbody, bool rehome) {
    BodyEntry* entry = rigidbody.entry_;
    if (!entry)
        return;
    rigidbody.velocity_ = FromBt(entry->body->getLinearVelocity());
    rigidbody.angularVelocity_ = FromBt(entry->body->getAngularVelocity());
    std::vector<ColliderEntry*>& riders = scratchEntries_;
    riders.assign(entry->parts.begin(), entry->parts.end());
    riders.insert(riders.end(), entry->followers.begin(), entry->followers.end());
    std::vector<Collider*>& components = scratchColliders_;
    components.clear();
    // The components are noted now, because Drop frees the entries and the rehoming at the end
    // needs something to go by.
    for (ColliderEntry* rider : riders) {
        components.push_back(rider->component);
        if (rider->object)
            dynamics_->removeCollisionObject(rider->object.get());
    }
    WakeAround(*entry->body);
    dynamics_->removeRigidBody(entry->body.get());
    entry->parts.clear();
    entry->followers.clear();
    // Detach is left out on purpose: it would rebuild the compound for each part and put the
    // departing body back into the Bullet world.
    for (ColliderEntry* rider : riders)
        Drop(*rider);
    rigidbody.entry_ = nullptr;
    const std::size_t slot = entry->slot;
    if (slot + 1 != bodies_.size()) {
        std::swap(bodies_[slot], bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
    // A deactivating object takes its colliders out right after; only a body removed on its
    // own leaves them behind.
    if (rehome && rigidbody.Owner().ActiveInHierarchy())
        for (Collider* c : components)
            if (c->IsActiveAndEnabled())
                AddCollider(*c);
}

// Returns the inertia about the three axes of the body's frame. Bullet treats a compound as its
// bounding box, so a single centred part is asked directly: a lone sphere gets 0.4 * m * r^2
// instead of about 0.67 * m * r^2. The value for a body without parts is 2/5 * m * 0.5^2 = 0.1 *
// m.
btVector3 PhysicsWorld::Inertia(const BodyEntry& body, float mass) const {
    btVector3 inertia(0, 0, 0);
    if (body.parts.empty())
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass); // a solid ball of radius 0.5
    else if (body.parts.size() == 1 && SamePose(body.parts.front()->local, btTransform::getIdentity()))
        body.parts.front()->shape->calculateLocalInertia(mass, inertia);
    else
        body.compound->calculateLocalInertia(mass, inertia);
    // Bullet turns an inertia of 0 into an inverse of 0, which would lock that axis. The floor
    // keeps it turnable, for example 0.0002 for mass 2, and the negated test catches NaN as well.
    for (int i = 0; i < 3; ++i)
        if (!(inertia[i] > 0))
            inertia[i] = 1e-4f * mass;
    return inertia;
}

// Applies the component's settings to the Bullet body and puts it into the world, whether or not
// it was there before. It leaves first because Bullet sorts a body by its flags on adding, so a
// change between kinematic and dynamic takes effect on rejoining.
void PhysicsWorld::Configure(BodyEntry& entry) {
    btRigidBody& body = *entry.body;
    const Rigidbody& settings = *entry.component;
    if (body.isInWorld())
        dynamics_->removeRigidBody(&body);
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    if (settings.isKinematic_) {
        // Mass 0 gives an inverse mass of 0, so contacts cannot push the body.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setMassProps(settings.mass_, Inertia(entry, settings.mass_));
    }
    // PushTransforms multiplies angular impulses by the world-space inverse inertia, which would
    // still reflect the old mass without this call.
    body.updateInertiaTensor();
    body.setDamping(BulletDamping(settings.drag_), BulletDamping(settings.angularDrag_));
    body.setAngularFactor(settings.freezeRotation_ ? 0.0f : 1.0f);
    if (settings.freezeRotation_)
        body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet stores gravity as a force computed from the mass, so this comes after setMassProps.
    body.setGravity(settings.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Fast small bodies sweep a sphere between steps so they do not pass through walls.
    btScalar ccdRadius = 0;
    if (!entry.parts.empty()) {
        btVector3 low, high;
        entry.compound->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        ccdRadius = std::max<btScalar>(0, std::min({half.x(), half.y(), half.z()}));
    }
    // Bullet sweeps convex shapes only: a body made of a compound never swept, and one
    // colliding through its single shape keeps that behaviour.
    if (body.getCollisionShape() != entry.compound.get())
        ccdRadius = 0;
    body.setCcdMotionThreshold(ccdRadius);
    body.setCcdSweptSphereRadius(ccdRadius * 0.9f);
    dynamics_->addRigidBody(&body, kGroup, kMask);
    // Comes after addRigidBody, which puts a body flagged static to sleep, and mass 0 gives a
    // kinematic body that flag. The forced call is needed because setActivationState does not
    // leave DISABLE_DEACTIVATION, so a body whose neverSleeps_ was switched off could not sleep
    // again.
    if (settings.isKinematic_ || settings.neverSleeps_) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
}

// Builds a new compound from the parts in list order. childIndex must match that order, since
// PushTransforms uses it to move a single child. The body is out of the world while its shape
// changes, and Configure puts it back.
void PhysicsWorld::Rebuild(BodyEntry& entry) {
    if (entry.body->isInWorld())
        dynamics_->removeRigidBody(entry.body.get());
    auto compound = std::make_unique<btCompoundShape>();
    for (std::size_t i = 0; i < entry.parts.size(); ++i) {
        entry.parts[i]->childIndex = static_cast<int>(i);
        compound->addChildShape(entry.parts[i]->local, entry.parts[i]->shape.get());
    }
    // A body of one box on its own object, centred on it, collides through that shape
    // itself: Bullet's compound pairs cost several times a plain pair. The compound stays
    // for the mass properties and the bounds, which it computes the same way for both.
    const bool single = entry.parts.size() == 1 &&
                        entry.parts.front()->shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                        &entry.parts.front()->component->Owner() == &entry.component->Owner() &&
                        SamePose(entry.parts.front()->local, btTransform::getIdentity());
    entry.body->setCollisionShape(single ? entry.parts.front()->shape.get()
                                         : static_cast<btCollisionShape*>(compound.get()));
    // Frees the old compound, which is why the body was given its new shape first.
    entry.compound = std::move(compound);
    Configure(entry);
}

// Activates the dynamic bodies whose bounds come within kWakeMargin of the object's: bounds from 0
// to 1 on an axis search from -0.05 to 1.05. It works from the proxy's stored bounds, so an object
// that moves needs one call before they are updated and one after. Without a proxy the object is
// not in the world and nothing happens.
void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy)
        return;
    // The broadphase's tree boxes run ahead of moving proxies; the bodies woken are those
    // whose own bounds reach into the margin.
    struct Waker : btBroadphaseAabbCallback {
        btVector3 low, high;
        bool process(const btBroadphaseProxy* p) override {
            if (!TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, low, high))
                return true;
            const auto* other = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (BodyEntry* body = BodyOf(other); body && !body->body->isStaticOrKinematicObject())
                body->body->activate();
            return true;
        }
    } waker;
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    waker.low = proxy->m_aabbMin - margin;
    waker.high = proxy->m_aabbMax + margin;
    broadphase_->aabbTest(waker.low, waker.high, waker);
}

void PhysicsWorld::SetLayerRule(int layer, LayerRule rule) {
    LayerRule& slot = rules_[static_cast<std::size_t>(layer & 31)];
    if (slot == rule)
        return;
    slot = rule;
    // Pairs the new rule parts are dropped now (their touches end with exit reports); pairs
    // it allows form as the colliders next move into each other.
    struct Refilter : btOverlapCallback {
        const PairFilter* filter = nullptr;
        bool processOverlap(btBroadphasePair& pair) override {
            // Returning true tells Bullet to remove the pair from its cache.
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } refilter;
    refilter.filter = &filter_;
    dynamics_->getPairCache()->processAllOverlappingPairs(&refilter, dispatcher_.get());
}

// Bodies ignore the world's gravity (see the flag in AddBody), so those that use gravity are set
// one by one and woken, since a sleeping body would not start to move. A kinematic body is
// skipped; Configure reads gravity_ when its settings are next applied.
void PhysicsWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (auto& entry : bodies_) {
        if (!entry->component->useGravity_ || entry->component->isKinematic_)
            continue;
        entry->body->setGravity(ToBt(gravity));
        entry->body->activate();
    }
}

// Bodies come before colliders because followers copy their body's active state in the second
// loop. stepFollows says that a simulation step comes next, which refreshes the bounds of active
// objects itself.
void PhysicsWorld::PushTransforms(bool stepFollows) {
    for (auto& owned : bodies_) {
        BodyEntry& entry = *owned;
        btRigidBody& body = *entry.body;
        const Transform& transform = entry.component->GetTransform();
        const Vector3 position = transform.Position();
        const Quaternion rotation = transform.Rotation();
        const bool kinematic = body.isKinematicObject();
        if (position != entry.syncedPosition || rotation != entry.syncedRotation) {
            // Moved by game code: a teleport, velocity kept (a kinematic body gets none from it).
            const btTransform pose = ToBt(position, rotation);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate();
            entry.syncedPosition = position;
            entry.syncedRotation = rotation;
        }
        // A requested move wins over the transform's pose. The target starts from the body's
        // current pose, so a request for position alone keeps the rotation. The flags stay set
        // until PullTransforms, which copies the result to the transform.
        if (entry.movePosition || entry.moveRotation) {
            btTransform target = body.getWorldTransform();
            if (entry.movePosition)
                target.setOrigin(ToBt(entry.targetPosition));
            if (entry.moveRotation)
                target.setRotation(ToBt(entry.targetRotation.Normalized()));
            body.setWorldTransform(target);
            // A kinematic body keeps its old interpolation pose, and Bullet takes its velocity
            // from the gap: 0.1 units in a step of 0.02 s make 5 units/s, which it passes on to
            // what it touches.
            if (!kinematic)
                body.setInterpolationWorldTransform(target); // placed, not swept
            body.activate();
        }
        // Parts on child objects follow their objects.
        bool partsMoved = false;
        bool haveInverse = false;
        btTransform fromWorld; // into the body's frame; built for the first part off the body's object
        for (ColliderEntry* part : entry.parts) {
            if (&part->component->Owner() == &entry.component->Owner())
                continue;
            if (!haveInverse) {
                fromWorld = ToBt(position, rotation).inverse();
                haveInverse = true;
            }
            const btTransform local =
                fromWorld * ObjectPose(part->component->GetTransform()) * part->centerOffset;
            if (SamePose(local, part->local))
                continue;
            part->local = local;
            // The false puts off recomputing the compound's bounds, which is done once after the
            // loop, however many parts moved.
            entry.compound->updateChildTransform(part->childIndex, local, false);
            partsMoved = true;
        }
        if (partsMoved) {
            entry.compound->recalculateLocalAabb();
            body.activate();
        }
        if (!kinematic) {
            // An angular impulse goes through the inverse inertia, while pendingSpin is already a
            // change of velocity. About one axis, with inverse inertia 2, impulse 3 and spin 1,
            // the change is 2 * 3 + 1 = 7, or 0 when rotation is frozen. The zero test below keeps
            // an idle body asleep.
            const btVector3 dv = ToBt(entry.pendingVelocity);
            const btVector3 dw = (body.getInvInertiaTensorWorld() * ToBt(entry.pendingAngularImpulse) +
                                  ToBt(entry.pendingSpin)) *
                                 body.getAngularFactor();
            if (!dv.isZero() || !dw.isZero()) {
                body.setLinearVelocity(body.getLinearVelocity() + dv);
                body.setAngularVelocity(body.getAngularVelocity() + dw);
                body.activate();
            }
        }
        // Cleared for kinematic bodies as well, so what they were given is dropped and does not go
        // off once they turn dynamic.
        entry.pendingVelocity = {};
        entry.pendingAngularImpulse = {};
        entry.pendingSpin = {};
        // Read after the pending changes and before the solver runs, so it is the velocity the
        // body enters the step with.
        entry.startVelocity = FromBt(body.getLinearVelocity());
    }
    for (auto& owned : colliders_) {
        ColliderEntry& entry = *owned;
        if (!entry.object)
            continue;
        const Transform& transform = entry.component->GetTransform();
        const Vector3 position = transform.Position();
        const Quaternion rotation = transform.Rotation();
        btCollisionObject& object = *entry.object;
        if (entry.role == ColliderRole::Follower)
            object.forceActivationState(entry.body->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
        if (position == entry.syncedPosition && rotation == entry.syncedRotation)
            continue;
        entry.syncedPosition = position;
        entry.syncedRotation = rotation;
        // Wakes the bodies around the old place, so that what rested on this collider can fall;
        // the second call, after the bounds are updated, wakes those at the new place.
        if (entry.role == ColliderRole::Static)
            WakeAround(object);
        object.setWorldTransform(ToBt(position, rotation) * entry.centerOffset);
        // Sleeping objects, static ones among them, are passed over by the step's own update, so
        // their bounds are refreshed here. With no step to follow, active ones need it too.
        if (!stepFollows || !object.isActive())
            dynamics_->updateSingleAabb(&object);
        if (entry.role == ColliderRole::Static)
            WakeAround(object);
    }
}

// Copies simulated poses to the transforms. Kinematic and sleeping bodies have nothing new and are
// skipped, unless a requested move placed them; the request ends here.
void PhysicsWorld::PullTransforms() {
    for (auto& owned : bodies_) {
        BodyEntry& entry = *owned;
        const btRigidBody& body = *entry.body;
        const bool moved = entry.movePosition || entry.moveRotation;
        entry.movePosition = false;
        entry.moveRotation = false;
        if (!moved && (body.isKinematicObject() || !body.isActive()))
            continue;
        Transform& transform = entry.component->GetTransform();
        transform.SetPosition(FromBt(body.getWorldTransform().getOrigin()));
        transform.SetRotation(FromBt(body.getWorldTransform().getRotation()));
        // Read back: what a later move from game code is compared with.
        entry.syncedPosition = transform.Position();
        entry.syncedRotation = transform.Rotation();
    }
}

// With 0 substeps allowed, Bullet runs a single step of exactly dt and carries no leftover time
// over. Contacts are read last, from what this step left in the dispatcher.
void PhysicsWorld::Step(float dt, std::vector<ContactEvent>& events) {
    PushTransforms(true);
    dynamics_->stepSimulation(dt, 0, dt);
    PullTransforms();
    contacts_.Update(*dispatcher_, events);
}

// Tests a world point against the shape in the shape's own frame, with the surface counting as
// inside. A part has no object, so its pose is the body's pose times local. A mesh has no inside
// here and gives false.
bool PhysicsWorld::Contains(const ColliderEntry& entry, const btVector3& point) const {
    const btTransform pose = entry.role == ColliderRole::Part
                                 ? entry.body->body->getWorldTransform() * entry.local
                                 : entry.object->getWorldTransform();
    const btVector3 p = pose.invXform(point);
    switch (entry.shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        // Bullet keeps a box's margin within its full size, so without the margin the outer shell
        // would count as outside.
        const btVector3 half = static_cast<const btBoxShape&>(*entry.shape).getHalfExtentsWithMargin();
        return std::fabs(p.x()) <= half.x() && std::fabs(p.y()) <= half.y() && std::fabs(p.z()) <= half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
        return p.length() <= static_cast<const btSphereShape&>(*entry.shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(*entry.shape);
        const int up = capsule.getUpAxis();
        btVector3 onAxis(0, 0, 0);
        // The nearest point on the segment between the cap centres. With half height 1 and radius
        // 0.5, a point on the axis at 1.3 clamps to 1 and lies 0.3 away, so it is inside; one at
        // 1.6 is not.
        onAxis[up] = std::clamp(p[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
        return (p - onAxis).length() <= capsule.getRadius();
    }
    default:
        return false;
    }
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& body) {
    return body.entry_ ? body.entry_->body.get() : nullptr;
}

// Mask 5 (binary 101) passes layers 0 and 2. A layer outside 0..31 passes no mask, which also
// keeps the shift in its defined range.
bool PhysicsWorld::PassesMask(const ColliderEntry& entry, int layerMask) {
    const int layer = entry.component->Owner().Layer();
    if (layer < 0 || layer > 31)
        return false;
    return ((static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

} // namespace engine::physics_detail
