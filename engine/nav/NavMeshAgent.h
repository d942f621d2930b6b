#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"
#include "engine/nav/internal/NavAgentParams.h"

#include <limits>
#include <string>

namespace engine {

class NavMeshSurface;
class NavigationSystem;
class Rigidbody;
namespace nav_detail {
struct NavSnap;
} // namespace nav_detail

// Moves its object over the navigation mesh of the surface it stands on, steering round
// walls and other agents. Each frame's navigation update (after the frame callbacks, timed
// sequences and delayed calls, before animation and the late callbacks; none while game
// time stands still) moves the object's transform; a kinematic Rigidbody on the object
// follows at the next physics step (a dynamic one too, its own speed taken away). Moving the transform from
// game code (by more than 0.1) places the agent there, path kept; smaller moves are undone by the agent. An
// agent off every mesh, or in a world without one, stands still and says so once in the log. Positions in
// world units, the object's origin at the mesh plus baseOffset.
class NavMeshAgent : public Component {
public:
    static constexpr const char* TypeName = "NavMeshAgent";
    static void Describe(TypeBuilder<NavMeshAgent>& type);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    float speed = 3.5f;            // maximum speed, units/s, >= 0
    float acceleration = 8.0f;     // units/s^2, >= 0
    float angularSpeed = 120.0f;   // degrees/s the object turns towards its motion, >= 0
    float stoppingDistance = 0.0f; // units; the agent stops this far from its destination
    bool autoBraking = true;       // slow down so as to stop at the stopping distance
    float radius = 0.5f;           // units, > 0: other agents keep this far away
    float height = 2.0f;           // units, > 0
    float baseOffset = 0.0f;       // units the object's origin stands above the mesh
    bool updateRotation = true;    // the agent turns its object; false leaves it to game code
    // Steers round other agents and keeps apart from them; off, it only gets pushed aside
    // when it runs into one (the cheap choice for agents far from the player).
    bool obstacleAvoidance = true;

    NavMeshAgent();
    ~NavMeshAgent() override;

    // Heads for the point of the mesh nearest `target` (within 4 units across and the
    // agent's height up or down). False, with one warning naming the object and the point,
    // when there is none or the agent is off the mesh: it then stands still.
    bool SetDestination(Vector3 target);
    bool PathPending() const; // a path is being computed
    bool HasPath() const;     // heading somewhere: pending, moving or stopped on the way
    // Along the path to the destination: 0 without a path, Infinity while pending or while
    // the end is further than the next few corners.
    float RemainingDistance() const;
    bool IsStopped() const { return stopped_; }
    // A stopped agent brakes and holds its path; unstopped it goes on.
    void SetStopped(bool stopped);
    Vector3 Velocity() const;    // world units/s
    Vector3 Destination() const; // the snapped destination (or the last one)
    // Places the agent at the point of the mesh nearest `position` and drops its path; false
    // with a warning when no mesh is near.
    bool Warp(Vector3 position);
    // Drops the path; the agent brakes to a stop.
    void ResetPath();
    bool IsOnNavMesh() const;
    // Far from every focus of the navigation (NavigationSystem::Focus) beyond its surface's
    // detailDistance: the crowd gives it the cheaper update. False off the mesh.
    bool IsFar() const;

    void OnEnable() override;
    void OnDisable() override;

    // For the navigation module.
    // Joins the crowd of the surface under the agent unless already in one; true when in one.
    // Looks again only when the agent or the world's surfaces changed since it last failed.
    bool TryAttach();
    void Detach(); // leaves the crowd (the surface's crowd went away or grew)
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    // After a crowd update the agent sat out (far from the player): the object goes on
    // `ahead` seconds along its velocity from where the crowd last put it.
    void AfterSatOut(float ahead, float dt);
    NavMeshSurface* Surface() const { return surface_; }
    // The checked values of the fields as the crowd takes them.
    const nav_detail::NavAgentParams& CrowdParams() const { return current_; }

private:
    bool Place(const nav_detail::NavSnap& snap, bool keepPath);
    bool Snap(Vector3 point, nav_detail::NavSnap& out) const;
    void Request(const nav_detail::NavSnap& target);
    bool SlideTarget(Vector3 point);
    float CornerDistance() const;
    void Approach(float dt);
    void ApplyParameters();
    void WritePose(Vector3 position, float dt);
    // Logs what `text()` says, after the agent's name, the first time `once` is clear; the
    // text is only made then, so a standing agent costs nothing each frame.
    template <class F> void Warn(bool& once, F&& text) {
        if (!once) {
            once = true;
            Say(text());
        }
    }
    void Say(const std::string& what);
    std::string Who() const;
    float Checked(float value, float fallback, const char* field, bool positive);

    NavigationSystem* system_ = nullptr;
    NavMeshSurface* surface_ = nullptr;
    int index_ = -1;      // in the surface's crowd
    Ref<Rigidbody> body_; // on the object, found when the agent joins a crowd
    Vector3 destination_;
    Vector3 asked_;       // the point of the last SetDestination that found the mesh
    Vector3 requested_;   // the target of the last full path search
    Vector3 approachEnd_; // where the last straight stretch ends
    bool hasPath_ = false;
    bool stopped_ = false;
    bool targetDirty_ = false; // destination_ moved since the crowd's target was set
    Vector3 written_;          // the position the agent last gave its transform
    bool placed_ = false;
    Vector3 triedAt_; // where a failed attach last looked
    bool tried_ = false;
    int generation_ = 0; // of the world's surfaces, when it last looked
    float stoppedRemaining_ = 0.0f;
    nav_detail::NavAgentParams fields_;  // the fields as last checked
    nav_detail::NavAgentParams checked_; // their checked values
    bool fieldsKnown_ = false;
    nav_detail::NavAgentParams current_; // as checked this frame, with the braking limit
    nav_detail::NavAgentParams applied_; // as the crowd has them
    bool warnedNoSystem_ = false;
    bool warnedNoSurface_ = false;
    bool warnedOffMesh_ = false;
    bool warnedDestination_ = false;
    bool warnedField_ = false;
};

} // namespace engine
