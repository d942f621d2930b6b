/*
 * Simulates a wheeled vehicle by casting a ray per wheel and letting Bullet's btRaycastVehicle
 * turn the hits into spring, drive and brake impulses on the chassis. Setters check and store
 * their input. FixedUpdate then has the rig rebuild the Bullet vehicle if needed, feed it the
 * stored controls, advance it and copy the results into states_, and Update later puts the wheel
 * visuals at those poses. wheels_, controls_ and states_ are parallel arrays, resized together in
 * SetWheels, so one index fits all three. The rig exists only between OnEnable and OnDisable,
 * while the settings live in the component and outlast it.
 */
#include "engine/physics/RaycastVehicle.h"

#include "engine/core/GameTime.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <cmath>
#include <sstream>

namespace engine {
namespace physics_detail {

namespace {

// The closest collider under a wheel: never the vehicle's own chassis, never a trigger, and
// only on the vehicle's ground layers.
struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const btVector3& from, const btVector3& to, const btCollisionObject* self, int mask)
        : ClosestRayResultCallback(from, to), chassis(self), layers(mask) {}

    // A null entry does not count, so a hit that leads to no known collider is passed over like a
    // trigger.
    bool Counts(const ColliderEntry* entry) const {
        return entry && !entry->trigger && PhysicsWorld::PassesMask(*entry, layers);
    }

    // Rejects whole objects before their shapes are tested. An object tagged ColliderTag carries a
    // single ColliderEntry in its user pointer, so it can be judged here; the chassis is told
    // apart by address.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == chassis)
            return false;
        if (object->getUserIndex() == ColliderTag &&
            !Counts(static_cast<const ColliderEntry*>(object->getUserPointer())))
            return false;
        return ClosestRayResultCallback::needsCollision(proxy); // a body: its parts are checked per hit
    }

    // Returning the current closest fraction for a rejected part leaves the ray's reach unchanged,
    // so what lies behind can still be found. With nothing hit yet the fraction is 1: a trigger at
    // 0.3 is skipped, 1 is returned, and ground at 0.6 is then accepted.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet puts the child index of a compound shape in m_triangleIndex. Without local shape
        // info there is no child to name, and -1 says so.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (!Counts(ColliderOf(result.m_collisionObject, child)))
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const btCollisionObject* chassis;
    int layers;
};

// Answers the Bullet vehicle's wheel rays with GroundRay's filtering. It keeps references only, so
// the world, the chassis and the layer mask must outlive it.
class GroundRaycaster : public btVehicleRaycaster {
public:
    GroundRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, const int& layers)
        : world_(world), chassis_(chassis), layers_(layers) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        GroundRay ray(from, to, &chassis_, layers_);
        world_.rayTest(from, to, ray);
        if (!ray.hasHit())
            return nullptr;
        btVector3 normal = ray.m_hitNormalWorld;
        // The suspension needs a normal that opposes the ray. For a ray going down, a reported (0,
        // -1, 0) has a positive dot product with it and is turned into (0, 1, 0).
        if (normal.dot(to - from) > 0)
            normal = -normal; // meshes report either face
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = normal.safeNormalize();
        // The fraction runs from 0 at `from` to 1 at `to`: on a ray 2 units long, 0.25 puts the
        // ground half a unit from the start.
        result.m_distFraction = ray.m_closestHitFraction;
        // The vehicle only tests for a hit; it pushes against a fixed body of its own.
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    const int& layers_; // read at every cast, so a changed mask applies at once
};

} // namespace

// The Bullet side of one RaycastVehicle. It follows the Rigidbody's current Bullet body
// (bodies are rebuilt when their object is hidden and shown) and runs the wheels just before
// each simulation step, so the springs and gravity act in the same step: a truck at rest has
// no velocity and keeps its height exactly.
class VehicleRig {
public:
    explicit VehicleRig(RaycastVehicle& owner) : owner_(owner) {}

    bool Running() const { return vehicle_ != nullptr; }

    // Runs once per physics step. The order matters: first match the vehicle to the current body,
    // then set the controls, wake the chassis if it is driven, and only then let the wheels push.
    void Update(btCollisionWorld& world, float step) {
        Rigidbody* body = owner_.Body();
        // The flag sits in the component rather than the rig, so disabling and enabling again does
        // not repeat the message.
        if (!body && !owner_.warnedNoBody_) {
            owner_.warnedNoBody_ = true;
            owner_.GetWorld().Log().Error("RaycastVehicle on '" + owner_.Owner().Name() +
                                          "' does nothing: its object has no Rigidbody");
        }
        btRigidBody* chassis = body ? PhysicsWorld::BulletBody(*body) : nullptr;
        // A fresh rig has a null chassis_, so it builds as soon as a body appears, even when the
        // wheel list has not changed. A body that disappears also lands here and tears the vehicle
        // down.
        if (chassis != chassis_ || owner_.wheelsChanged_)
            Build(world, chassis);
        // Build leaves vehicle_ null exactly when there is no chassis, so testing it first also
        // guards the dereference of chassis.
        if (!vehicle_ || chassis->isStaticOrKinematicObject())
            return;
        bool driving = false;
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            const auto index = static_cast<std::size_t>(i);
            const RaycastVehicle::Control& control = owner_.controls_[index];
            const bool steered = owner_.wheels_[index].steered;
            // Bullet wants radians: 30 degrees become about 0.524. Controls are passed on at every
            // step, so a rebuilt vehicle picks them up without further work.
            vehicle_->setSteeringValue(steered ? owner_.steering_ * Mathf::Deg2Rad : 0.0f, i);
            // For a brake of 3000 N and a step of 0.02 s, the setBrake call below receives 60 N·s.
            vehicle_->applyEngineForce(control.engine, i);
            // The vehicle reads its brake as the largest impulse per step.
            vehicle_->setBrake(control.brake * step, i);
            driving = driving || control.engine != 0.0f;
        }
        // Waking must come before the activity test below, so that a sleeping vehicle starts in
        // the same step. Steering or braking alone does not wake it.
        if (driving)
            chassis->activate();
        // A sleeping chassis would gather the spring's pushes without moving and jump on waking.
        if (!chassis->isActive())
            return;
        // Casts the rays and applies the impulses to the chassis. ReadBack follows because it
        // copies what this call found; on the early returns above, states_ keeps the previous
        // results.
        vehicle_->updateVehicle(step);
        ReadBack();
    }

private:
    // Replaces the Bullet vehicle as a whole. The old vehicle goes before its raycaster, because
    // it holds a plain pointer to it.
    void Build(btCollisionWorld& world, btRigidBody* chassis) {
        vehicle_.reset();
        rays_.reset();
        chassis_ = chassis;
        // Clearing the flag without a chassis loses nothing: a body that turns up later differs
        // from the null chassis_ and triggers a build with the current wheels.
        owner_.wheelsChanged_ = false;
        if (!chassis)
            return;
        rays_ = std::make_unique<GroundRaycaster>(world, *chassis, owner_.groundLayers_);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, rays_.get());
        vehicle_->setCoordinateSystem(0, 1, 2); // +X right, +Y up, +Z forward
        // One tuning object serves all wheels, since addWheel copies its values. Each field set
        // here is overwritten for the next wheel.
        for (const VehicleWheel& wheel : owner_.wheels_) {
            tuning.m_suspensionStiffness = wheel.suspensionStiffness;
            tuning.m_suspensionCompression = wheel.dampingCompression;
            tuning.m_suspensionDamping = wheel.dampingRelaxation;
            // Bullet takes this one length in centimetres: 0.3 units of travel become 30.
            tuning.m_maxSuspensionTravelCm = wheel.maxSuspensionTravel * 100.0f;
            tuning.m_frictionSlip = wheel.frictionSlip;
            tuning.m_maxSuspensionForce = wheel.maxSuspensionForce;
            // Direction and axle are given in chassis space, so the rays tilt along with the
            // chassis.
            btWheelInfo& info =
                vehicle_->addWheel(ToBt(wheel.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                   wheel.suspensionRestLength, wheel.radius, tuning, wheel.steered);
            // Roll influence is neither in the tuning nor an argument of addWheel, so it is set on
            // the wheel that call returns.
            info.m_rollInfluence = wheel.rollInfluence;
        }
        // Starts each wheel at its rest length, with no suspension speed left to damp.
        vehicle_->resetSuspension();
    }

    // `info` refers to the vehicle's own wheel, so values read after updateWheelTransform are the
    // updated ones.
    void ReadBack() {
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            const btWheelInfo& info = vehicle_->getWheelInfo(i);
            WheelState& state = owner_.states_[static_cast<std::size_t>(i)];
            state.inContact = info.m_raycastInfo.m_isInContact; // the pose update below clears it
            // False takes the chassis pose from the body itself instead of the interpolated one in
            // its motion state.
            vehicle_->updateWheelTransform(i, false);
            state.suspensionLength = info.m_raycastInfo.m_suspensionLength;
            state.contactPoint = FromBt(info.m_raycastInfo.m_contactPointWS);
            state.contactNormal = state.inContact ? FromBt(info.m_raycastInfo.m_contactNormalWS) : Vector3{};
            state.position = FromBt(info.m_worldTransform.getOrigin());
            state.rotation = FromBt(info.m_worldTransform.getRotation());
            state.skid = info.m_skidInfo;
        }
        owner_.posed_ = true;
    }

    RaycastVehicle& owner_;
    btRigidBody* chassis_ = nullptr;
    // Declared before vehicle_, so it is destroyed after it: the vehicle points to this raycaster.
    std::unique_ptr<GroundRaycaster> rays_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

} // namespace physics_detail

using physics_detail::VehicleRig;

namespace {

bool Finite(float value) {
    return std::isfinite(value);
}

} // namespace

void RaycastVehicle::Describe(TypeBuilder<RaycastVehicle>& type) {
    type.Property("enabled", &Component::Enabled, &Component::SetEnabled)
        .Property("wheels", &RaycastVehicle::WheelList, &RaycastVehicle::SetWheels)
        .Property("groundLayers", &RaycastVehicle::GroundLayers, &RaycastVehicle::SetGroundLayers)
        .ReadOnly("steering", &RaycastVehicle::Steering)
        .ReadOnly("engineForce", &RaycastVehicle::EngineForce)
        .ReadOnly("forwardSpeed", &RaycastVehicle::ForwardSpeed)
        .ReadOnly("wheelsOnGround", &RaycastVehicle::WheelsOnGround)
        .Operation("SetSteering", &RaycastVehicle::SetSteering)
        .Operation("SetEngineForce", &RaycastVehicle::SetEngineForce)
        .Operation("SetBrake", &RaycastVehicle::SetBrake)
        .Check(&RaycastVehicle::CheckFields);
}

RaycastVehicle::RaycastVehicle() : groundLayers_(PhysicsSystem::DefaultRaycastLayers) {}

// Defined here, where VehicleRig is a complete type, as the unique_ptr to it requires.
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::Refuse(const std::string& field, const std::string& why) const {
    refused_.Add(field, why);
    GetWorld().Log().Warning("RaycastVehicle." + field + " on '" + Owner().Name() + "' refused: " + why);
}

// Checks the whole list before touching any state, so a refusal at the first unusable wheel leaves
// the running vehicle as it was.
void RaycastVehicle::SetWheels(std::vector<VehicleWheel> wheels) {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const std::string problem = wheels[i].Problem();
        if (!problem.empty()) {
            Refuse("wheels[" + std::to_string(i) + "]",
                   problem + "; the vehicle keeps its " + std::to_string(wheels_.size()) + " wheels");
            return;
        }
    }
    wheels_ = std::move(wheels);
    controls_.assign(wheels_.size(), Control{});
    states_.assign(wheels_.size(), WheelState{});
    engineForce_ = 0.0f;
    // Keeps Update from moving the new visuals to default poses before a step has computed real
    // ones.
    posed_ = false;
    // The Bullet vehicle still has the old wheels until the next FixedUpdate, when the rig sees
    // this flag and rebuilds.
    wheelsChanged_ = true;
}

// Needs no rebuild, because the raycaster holds a reference to this field.
void RaycastVehicle::SetGroundLayers(int mask) {
    groundLayers_ = mask;
}

void RaycastVehicle::SetSteering(float degrees) {
    if (!Finite(degrees)) {
        Refuse("steering", "the angle is not finite");
        return;
    }
    steering_ = degrees;
}

// Splits the total and overwrites forces set wheel by wheel: 4000 N over two powered wheels gives
// 2000 N each and 0 on the rest. With no powered wheel the division is never reached.
void RaycastVehicle::SetEngineForce(float newtons) {
    if (!Finite(newtons)) {
        Refuse("engineForce", "the force is not finite");
        return;
    }
    engineForce_ = newtons;
    int powered = 0;
    for (const VehicleWheel& wheel : wheels_)
        powered += wheel.powered ? 1 : 0;
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        controls_[i].engine = wheels_[i].powered ? newtons / static_cast<float>(powered) : 0.0f;
}

void RaycastVehicle::SetBrake(float newtons) {
    if (!Finite(newtons) || newtons < 0.0f) {
        Refuse("brake", std::to_string(newtons) + " is not a finite number >= 0");
        return;
    }
    for (Control& control : controls_)
        control.brake = newtons;
}

// Changes one wheel only; EngineForce() goes on reporting the last total given to SetEngineForce.
void RaycastVehicle::SetWheelEngineForce(int wheel, float newtons) {
    if (wheel < 0 || wheel >= WheelCount() || !Finite(newtons)) {
        Refuse("wheels[" + std::to_string(wheel) + "] engine force",
               wheel < 0 || wheel >= WheelCount()
                   ? "the vehicle has " + std::to_string(WheelCount()) + " wheels"
                   : "the force is not finite");
        return;
    }
    controls_[static_cast<std::size_t>(wheel)].engine = newtons;
}

void RaycastVehicle::SetWheelBrake(int wheel, float newtons) {
    if (wheel < 0 || wheel >= WheelCount() || !Finite(newtons) || newtons < 0.0f) {
        Refuse("wheels[" + std::to_string(wheel) + "] brake",
               wheel < 0 || wheel >= WheelCount()
                   ? "the vehicle has " + std::to_string(WheelCount()) + " wheels"
                   : std::to_string(newtons) + " is not a finite number >= 0");
        return;
    }
    controls_[static_cast<std::size_t>(wheel)].brake = newtons;
}

float RaycastVehicle::WheelEngineForce(int wheel) const {
    return wheel >= 0 && wheel < WheelCount() ? controls_[static_cast<std::size_t>(wheel)].engine : 0.0f;
}

float RaycastVehicle::WheelBrake(int wheel) const {
    return wheel >= 0 && wheel < WheelCount() ? controls_[static_cast<std::size_t>(wheel)].brake : 0.0f;
}

// Projects the velocity on the facing direction, so sideways sliding adds nothing: moving at (3,
// 0, -4) while facing +Z gives -4.
float RaycastVehicle::ForwardSpeed() const {
    const Rigidbody* body = Body();
    return body ? Vector3::Dot(body->Velocity(), GetTransform().Forward()) : 0.0f;
}

// An index out of range yields a shared default state, so the returned reference is valid either
// way. A reference to a real wheel does not survive SetWheels.
const WheelState& RaycastVehicle::State(int wheel) const {
    static const WheelState none;
    return wheel >= 0 && wheel < WheelCount() ? states_[static_cast<std::size_t>(wheel)] : none;
}

int RaycastVehicle::WheelsOnGround() const {
    int count = 0;
    for (const WheelState& state : states_)
        count += state.inContact ? 1 : 0;
    return count;
}

// Stays false after enabling until the first FixedUpdate that finds a body, since the vehicle is
// built there.
bool RaycastVehicle::Simulated() const {
    return rig_ && rig_->Running();
}

Rigidbody* RaycastVehicle::Body() const {
    return Owner().GetComponent<Rigidbody>();
}

void RaycastVehicle::Update() {
    if (!posed_)
        return;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        GameObject* visual = wheels_[i].visual.Get();
        if (!visual)
            continue;
        visual->GetTransform().SetPosition(states_[i].position);
        visual->GetTransform().SetRotation(states_[i].rotation);
    }
}

// Without a rig the component is disabled or found no physics system, and system_ must not be
// used.
void RaycastVehicle::FixedUpdate() {
    if (!rig_)
        return;
    // Game code may have moved the truck since the last step (a spawn, a tow): the wheels
    // cast from where it is now.
    system_->SyncTransforms();
    rig_->Update(system_->Internal().Dynamics(), Time().deltaTime);
}

void RaycastVehicle::OnEnable() {
    system_ = PhysicsSystem::Of(GetWorld());
    if (!system_) {
        if (!warnedNoSystem_)
            GetWorld().Log().Error("RaycastVehicle on '" + Owner().Name() +
                                   "' has no effect: the world has no physics system");
        warnedNoSystem_ = true;
        return;
    }
    rig_ = std::make_unique<VehicleRig>(*this);
}

// Drops only the Bullet side. Wheels and controls stay, so enabling again resumes with the same
// settings.
void RaycastVehicle::OnDisable() {
    rig_.reset();
}

} // namespace engine
