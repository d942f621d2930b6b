#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RefusedFields.h"

#include <string>

namespace engine {

class PhysicsSystem;
namespace physics_detail {
class PhysicsWorld;
struct BodyEntry;
} // namespace physics_detail

// A simulated body: the colliders on its object and below it (down to the next Rigidbody)
// move with it. Its origin is the object's origin. The object's Transform follows the body
// after each step; moving the Transform from game code teleports the body at the start of
// the next step. Forces and velocity changes are applied in the next step.
class Rigidbody : public Component {
public:
    static constexpr const char* TypeName = "Rigidbody";
    static void Describe(TypeBuilder<Rigidbody>& type);

    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass); // kilograms, > 0
    // Linear damping per second, >= 0: each step v *= 1 / (1 + drag * DT).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag); // as Drag, for the spin
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by game code (MovePosition, the Transform); it pushes
    // dynamic bodies and ignores forces.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Physics never turns a body with frozen rotation; game code still may.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A body that never sleeps is simulated every step even at rest (stress tests, bodies
    // game code watches closely); others sleep once they have been still for a moment.
    bool NeverSleeps() const { return neverSleeps_; }
    void SetNeverSleeps(bool never);

    Vector3 Velocity() const; // world, units/s
    // Takes effect at once; ignored on kinematic bodies.
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const; // world, radians/s
    void SetAngularVelocity(Vector3 velocity);

    // World-space force (see ForceMode); no effect on kinematic bodies or outside the world.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // World-space torque about the body's origin, same modes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: the push and the turn it gives about the origin.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    // Moves the body to a world pose in the next step; a kinematic body sweeps there and
    // pushes what is in the way, a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    Vector3 Position() const;    // world, the body's origin as of the last step
    Quaternion Rotation() const; // world
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class physics_detail::PhysicsWorld;

    // Logs a refused value, naming the body, its object and the field; a file that gave it is
    // refused when read (CheckFields).
    void Refuse(const char* field, const std::string& why) const;
    void CheckFields(std::vector<std::string>& problems) const { refused_.Report(problems); }
    void Reconfigure();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool neverSleeps_ = false;
    mutable RefusedFields refused_;
    bool warnedNoSystem_ = false;
    Vector3 velocity_;                           // kept while out of the world
    Vector3 angularVelocity_;                    // kept while out of the world
    physics_detail::BodyEntry* entry_ = nullptr; // set by the world while in it
    PhysicsSystem* system_ = nullptr;
};

} // namespace engine
