#include "engine/nav/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/internal/CrowdParams.h"
#include "engine/nav/internal/NavMeshData.h"
#include "engine/physics/Rigidbody.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// How far across a point may lie from the mesh and still be snapped onto it: the mesh keeps
// an agent's radius from walls, so a player against a wall or on a crate is a little off it.
constexpr float SnapAcross = 4.0f; // units
// A destination that moved less than this (or than a quarter of the way still to go) keeps
// the path and slides its end; further, a new path is searched. Chasing agents set their
// destination every physics step, and full searches are the crowd's dearest work.
constexpr float ReplanDistance = 1.0f; // units
constexpr float ReplanFraction = 0.25f;
// Arrival within this of the stopping distance: Detour's own braking only nears the end.
constexpr float ArriveTolerance = 0.05f; // units
// A transform moved further than this by someone else (game code, a teleport, a truck's
// push) places the agent there; less (a dynamic body settling on its collider) is undone.
constexpr float ExternalMove = 0.1f; // units
// The sine of the angle within which an agent counts as facing its way (0.1 degrees).
constexpr float TurnTolerance = 1.745e-3f;
// Slower than this the agent keeps its heading.
constexpr float TurnSpeed = 0.1f; // units/s

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Text(Vector3 v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

Vector3 FromDt(const float* v) {
    return {v[0], v[1], v[2]};
}

bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

} // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance)
        .Property("isStopped", &NavMeshAgent::IsStopped, &NavMeshAgent::SetStopped)
        .ReadOnly("pathPending", &NavMeshAgent::PathPending)
        .ReadOnly("hasPath", &NavMeshAgent::HasPath)
        .ReadOnly("remainingDistance", &NavMeshAgent::RemainingDistance)
        .ReadOnly("velocity", &NavMeshAgent::Velocity)
        .ReadOnly("destination", &NavMeshAgent::Destination)
        .ReadOnly("isOnNavMesh", &NavMeshAgent::IsOnNavMesh)
        .ReadOnly("isFar", &NavMeshAgent::IsFar)
        .Operation("SetDestination", &NavMeshAgent::SetDestination)
        .Operation("Warp", &NavMeshAgent::Warp)
        .Operation("ResetPath", &NavMeshAgent::ResetPath);
}

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    if (surface_)
        surface_->RemoveAgent(index_);
    if (system_)
        system_->Remove(*this);
}

std::string NavMeshAgent::Who() const {
    return "NavMeshAgent on '" + Owner().Name() + "'";
}

void NavMeshAgent::Say(const std::string& what) {
    GetWorld().Log().Warning(Who() + " " + what);
}

void NavMeshAgent::OnEnable() {
    system_ = NavigationSystem::Of(GetWorld());
    if (!system_) {
        Warn(warnedNoSystem_,
             [&] { return std::string("stands still: the world has no navigation system"); });
        return;
    }
    system_->Add(*this);
    tried_ = false;
}

void NavMeshAgent::OnDisable() {
    if (surface_)
        surface_->RemoveAgent(index_);
    Detach();
    hasPath_ = false;
    targetDirty_ = false;
    placed_ = false;
    if (system_)
        system_->Remove(*this);
}

void NavMeshAgent::Detach() {
    surface_ = nullptr;
    index_ = -1;
    tried_ = false;
    applied_ = {};
}

bool NavMeshAgent::IsOnNavMesh() const {
    if (!surface_ || index_ < 0)
        return false;
    const dtCrowdAgent* agent = surface_->Data()->crowd->getAgent(index_);
    return agent && agent->active && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::IsFar() const {
    if (!surface_ || index_ < 0)
        return false;
    return surface_->Data()->paces[static_cast<std::size_t>(index_)].every > 1;
}

bool NavMeshAgent::Snap(Vector3 point, nav_detail::NavSnap& out) const {
    if (!system_ || !Finite(point))
        return false;
    const float centre[3] = {point.x, point.y, point.z};
    const float half[3] = {SnapAcross, std::max(current_.height, 1.0f), SnapAcross};
    // The agent's own surface first, then any other in the world.
    auto on = [&](NavMeshSurface& surface) {
        if (!surface.EnsureBuilt())
            return false;
        auto& data = *surface.Data();
        dtPolyRef ref = 0;
        if (dtStatusFailed(data.query->findNearestPoly(centre, half, &data.filter, &ref, out.point)) || !ref)
            return false;
        // Detour picks among the polygons whose bounds meet the box; the point may lie outside.
        if (dtVdist2DSqr(centre, out.point) > half[0] * half[0] ||
            std::fabs(out.point[1] - centre[1]) > half[1])
            return false;
        out.surface = &surface;
        out.ref = ref;
        return true;
    };
    if (surface_ && on(*surface_))
        return true;
    const auto& surfaces = system_->Surfaces();
    for (std::size_t i = 0; i < surfaces.size(); ++i)
        if (surfaces[i] != surface_ && on(*surfaces[i]))
            return true;
    return false;
}

bool NavMeshAgent::TryAttach() {
    if (surface_)
        return true;
    if (!system_ || !IsActiveAndEnabled())
        return false;
    const Vector3 at = GetTransform().Position() - Vector3{0, baseOffset, 0};
    if (tried_ && at == triedAt_ && generation_ == system_->Generation())
        return false; // nothing changed since it last failed
    tried_ = true;
    triedAt_ = at;
    generation_ = system_->Generation();
    ApplyParameters();
    if (system_->Surfaces().empty()) {
        Warn(warnedNoSurface_,
             [&] { return std::string("stands still: there is no navigation surface in the world"); });
        return false;
    }
    nav_detail::NavSnap snap;
    if (!Snap(at, snap)) {
        Warn(warnedOffMesh_,
             [&] { return std::string("stands still: it is off the navigation mesh at " + Text(at)); });
        return false;
    }
    return Place(snap, true);
}

bool NavMeshAgent::Place(const nav_detail::NavSnap& snap, bool keepPath) {
    // Moved within its mesh it keeps its place on the border of the player's neighbourhood.
    const int every =
        surface_ == snap.surface ? surface_->Data()->paces[static_cast<std::size_t>(index_)].every : 1;
    if (surface_)
        surface_->RemoveAgent(index_);
    Detach();
    ApplyParameters();
    const int index = snap.surface->AddAgent(*this, FromDt(snap.point));
    if (index < 0) {
        Warn(warnedOffMesh_, [&] {
            return std::string("stands still: the crowd of '" + snap.surface->Owner().Name() + "' is full");
        });
        return false;
    }
    surface_ = snap.surface;
    index_ = index;
    surface_->Data()->paces[static_cast<std::size_t>(index)].every = every;
    body_ = Owner().GetComponent<Rigidbody>();
    tried_ = false;
    warnedOffMesh_ = false;
    warnedNoSurface_ = false;
    applied_ = current_;
    WritePose(FromDt(snap.point), 0.0f);
    targetDirty_ = false;
    if (!keepPath) {
        hasPath_ = false;
    } else if (hasPath_ && !stopped_) {
        nav_detail::NavSnap target;
        if (Snap(destination_, target) && target.surface == surface_)
            Request(target);
        else
            hasPath_ = false;
    }
    return true;
}

void NavMeshAgent::Request(const nav_detail::NavSnap& target) {
    surface_->Data()->crowd->requestMoveTarget(index_, target.ref, target.point);
    requested_ = FromDt(target.point);
    targetDirty_ = false;
}

bool NavMeshAgent::SlideTarget(Vector3 point) {
    auto& data = *surface_->Data();
    dtCrowdAgent* agent = data.crowd->getEditableAgent(index_);
    const float to[3] = {point.x, point.y, point.z};
    if (!agent->corridor.moveTargetPosition(to, data.query.get(), &data.filter))
        return false;
    // Blocked on the way (the end slid round a wall): a real search is needed.
    if (dtVdist2DSqr(agent->corridor.getTarget(), to) > 1e-4f)
        return false;
    agent->targetRef = agent->corridor.getLastPoly();
    dtVcopy(agent->targetPos, agent->corridor.getTarget());
    // The corners now, so the remaining distance read before the next update is the new one.
    agent->ncorners = agent->corridor.findCorners(agent->cornerVerts, agent->cornerFlags, agent->cornerPolys,
                                                  DT_CROWDAGENT_MAX_CORNERS, data.query.get(), &data.filter);
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!IsActiveAndEnabled())
        return false;
    if (!Finite(target)) {
        Warn(warnedDestination_, [&] {
            return std::string("stands still: its destination " + Text(target) + " is not a point");
        });
        ResetPath();
        return false;
    }
    // Asked again for the point it is already heading for (a chase decided in two physics
    // steps of one frame): nothing to do.
    if (hasPath_ && surface_ && target == asked_)
        return true;
    if (!TryAttach()) {
        ResetPath();
        return false; // said once why
    }
    nav_detail::NavSnap snap;
    if (!Snap(target, snap) || snap.surface != surface_) {
        Warn(warnedDestination_, [&] {
            return std::string("stands still: its destination " + Text(target) +
                               " is off the navigation mesh");
        });
        ResetPath();
        return false;
    }
    warnedDestination_ = false;
    asked_ = target;
    destination_ = FromDt(snap.point);
    const bool had = hasPath_;
    hasPath_ = true;
    if (stopped_) {
        targetDirty_ = true; // searched for when the agent goes on
        return true;
    }
    const dtCrowdAgent* agent = surface_->Data()->crowd->getAgent(index_);
    const float still = Vector3::Distance(FromDt(agent->npos), destination_);
    const bool near = had && Vector3::Distance(destination_, requested_) <=
                                 std::max(ReplanDistance, ReplanFraction * still);
    if (near && agent->targetState == DT_CROWDAGENT_TARGET_VALID && SlideTarget(destination_))
        return true;
    if (near && Pending(agent->targetState)) {
        targetDirty_ = true; // slid on once the path is there
        return true;
    }
    Request(snap);
    return true;
}

bool NavMeshAgent::PathPending() const {
    if (!hasPath_ || stopped_ || !surface_)
        return false;
    return Pending(surface_->Data()->crowd->getAgent(index_)->targetState);
}

bool NavMeshAgent::HasPath() const {
    return hasPath_;
}

float NavMeshAgent::CornerDistance() const {
    const dtCrowdAgent* agent = surface_->Data()->crowd->getAgent(index_);
    if (agent->ncorners == 0)
        return Vector3::Distance(FromDt(agent->npos), destination_);
    if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END))
        return Infinity;
    float sum = 0.0f;
    const float* from = agent->npos;
    for (int i = 0; i < agent->ncorners; ++i) {
        const float* corner = &agent->cornerVerts[i * 3];
        sum += dtVdist(from, corner);
        from = corner;
    }
    return sum;
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath_)
        return 0.0f;
    if (stopped_)
        return stoppedRemaining_;
    if (!surface_)
        return Infinity;
    const dtCrowdAgent* agent = surface_->Data()->crowd->getAgent(index_);
    if (agent->targetState == DT_CROWDAGENT_TARGET_VELOCITY) // the last straight stretch
        return Vector3::Distance(FromDt(agent->npos), approachEnd_);
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID)
        return Infinity;
    return CornerDistance();
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == stopped_)
        return;
    if (stopped) {
        stoppedRemaining_ = RemainingDistance();
        stopped_ = true;
        if (surface_)
            surface_->Data()->crowd->resetMoveTarget(index_);
        return;
    }
    stopped_ = false;
    if (hasPath_ && surface_) {
        nav_detail::NavSnap target;
        if (Snap(destination_, target) && target.surface == surface_)
            Request(target);
        else
            hasPath_ = false;
    }
}

Vector3 NavMeshAgent::Velocity() const {
    if (!surface_)
        return {};
    return FromDt(surface_->Data()->crowd->getAgent(index_)->vel);
}

Vector3 NavMeshAgent::Destination() const {
    return destination_;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!IsActiveAndEnabled() || !system_)
        return false;
    nav_detail::NavSnap snap;
    if (!Snap(position, snap)) {
        GetWorld().Log().Warning(Who() + " did not warp: " + Text(position) + " is off the navigation mesh");
        return false;
    }
    return Place(snap, false);
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    targetDirty_ = false;
    if (surface_)
        surface_->Data()->crowd->resetMoveTarget(index_);
}

float NavMeshAgent::Checked(float value, float fallback, const char* field, bool positive) {
    if (std::isfinite(value) && (positive ? value > 0.0f : value >= 0.0f))
        return value;
    Warn(warnedField_, [&] {
        std::ostringstream text;
        text << field << " = " << value << " refused: it must be " << (positive ? "above 0" : "0 or more");
        return text.str();
    });
    return fallback;
}

void NavMeshAgent::ApplyParameters() {
    // The fields are checked again only when game code changed one.
    const nav_detail::NavAgentParams fields{speed, acceleration, radius, height};
    if (!fieldsKnown_ || !(fields == fields_)) {
        checked_.speed = Checked(speed, 0.0f, "speed", false);
        checked_.acceleration = Checked(acceleration, 0.0f, "acceleration", false);
        checked_.radius = Checked(radius, 0.5f, "radius", true);
        checked_.height = Checked(height, 2.0f, "height", true);
        fields_ = fields;
        fieldsKnown_ = true;
    }
    nav_detail::NavAgentParams p = checked_;
    if (autoBraking && surface_ && hasPath_ && !stopped_) {
        // Slow in time to stop at the stopping distance: v^2 = 2 a d.
        const float remaining = RemainingDistance();
        if (std::isfinite(remaining)) {
            const float left = std::max(0.0f, remaining - std::max(0.0f, stoppingDistance));
            p.speed = std::min(p.speed, std::sqrt(2.0f * p.acceleration * left) + ArriveTolerance);
        }
    }
    current_ = p;
    if (surface_ && !(current_ == applied_)) {
        const dtCrowdAgentParams params = nav_detail::ToCrowdParams(current_, this);
        surface_->Data()->crowd->updateAgentParameters(index_, &params);
        applied_ = current_;
    }
}

void NavMeshAgent::BeforeCrowdUpdate() {
    // Moved by game code since the last update: the agent goes there, path and all.
    const Vector3 at = GetTransform().Position();
    if (placed_ && (at - written_).SqrMagnitude() > ExternalMove * ExternalMove) {
        nav_detail::NavSnap snap;
        const Vector3 wanted = at - Vector3{0, baseOffset, 0};
        if (Snap(wanted, snap)) {
            Place(snap, true);
        } else {
            if (surface_)
                surface_->RemoveAgent(index_);
            Detach();
            placed_ = false;
            tried_ = true;
            triedAt_ = wanted;
            generation_ = system_ ? system_->Generation() : 0;
            Warn(warnedOffMesh_, [&] {
                return std::string("stands still: it is off the navigation mesh at " + Text(wanted));
            });
        }
        if (!surface_)
            return;
    }
    ApplyParameters();
    if (targetDirty_ && hasPath_ && !stopped_) {
        const dtCrowdAgent* agent = surface_->Data()->crowd->getAgent(index_);
        if (agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
            if (!SlideTarget(destination_)) {
                nav_detail::NavSnap target;
                if (Snap(destination_, target) && target.surface == surface_)
                    Request(target);
            }
            targetDirty_ = false;
        } else if (!Pending(agent->targetState)) {
            nav_detail::NavSnap target;
            if (Snap(destination_, target) && target.surface == surface_)
                Request(target);
        }
    }
    if (hasPath_ && !stopped_)
        Approach(GetWorld().Time().deltaTime);
}

void NavMeshAgent::Approach(float dt) {
    auto& crowd = *surface_->Data()->crowd;
    const dtCrowdAgent* agent = crowd.getAgent(index_);
    if (agent->targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
        // Detour slows an agent within two radii of its path's end in proportion to what is
        // left, which never quite arrives; the last straight stretch is steered here.
        if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || targetDirty_ || agent->ncorners != 1 ||
            !(agent->cornerFlags[0] & DT_STRAIGHTPATH_END))
            return;
        if (CornerDistance() > 2.0f * current_.radius + current_.speed * dt)
            return;
        // The path's end: the destination, or the nearest reachable point to it.
        approachEnd_ = FromDt(agent->cornerVerts);
    }
    const Vector3 position = FromDt(agent->npos);
    const Vector3 to{approachEnd_.x - position.x, 0.0f, approachEnd_.z - position.z};
    const float distance = to.Magnitude();
    float v = current_.speed; // the braking limit is in it already
    if (autoBraking && dt > 0.0f)
        v = std::min(v, std::max(0.0f, distance - std::max(0.0f, stoppingDistance)) / dt);
    const Vector3 velocity = to.Normalized() * v;
    const float desired[3] = {velocity.x, velocity.y, velocity.z};
    crowd.requestMoveVelocity(index_, desired);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    const dtCrowdAgent* agent = surface_->Data()->crowd->getAgent(index_);
    if (!agent->active || agent->state == DT_CROWDAGENT_STATE_INVALID) {
        Warn(warnedOffMesh_, [&] {
            return std::string("stands still: it is off the navigation mesh at " +
                               Text(GetTransform().Position()));
        });
        return;
    }
    if (hasPath_ && !stopped_) {
        if (agent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            Warn(warnedDestination_, [&] {
                return std::string("stands still: no path leads to its destination " + Text(destination_));
            });
            ResetPath();
        } else if (agent->targetState == DT_CROWDAGENT_TARGET_VALID && !targetDirty_) {
            const float remaining = CornerDistance();
            if (remaining <= std::max(std::max(0.0f, stoppingDistance), ArriveTolerance)) {
                // Arrived: the path ends, the crowd brakes the agent to a stop.
                surface_->Data()->crowd->resetMoveTarget(index_);
                hasPath_ = false;
            }
        } else if (agent->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            const Vector3 position = FromDt(agent->npos);
            const Vector3 to = approachEnd_ - position;
            const Vector3 heading = FromDt(agent->targetPos);
            const bool passed = heading.x * to.x + heading.z * to.z < 0.0f;
            if (passed || to.Magnitude() <= std::max(std::max(0.0f, stoppingDistance), ArriveTolerance)) {
                surface_->Data()->crowd->resetMoveTarget(index_);
                hasPath_ = false;
            }
        }
    }
    const Vector3 position = FromDt(agent->npos);
    if (Finite(position))
        WritePose(position, dt);
}

void NavMeshAgent::AfterSatOut(float ahead, float dt) {
    const dtCrowdAgent* agent = surface_->Data()->crowd->getAgent(index_);
    // As the crowd would have moved it: its velocity turned towards the wanted one within
    // its acceleration, then carried `ahead`; the next update takes it on from the crowd's
    // own position, a few thousandths of a unit from this.
    const Vector3 velocity = FromDt(agent->vel);
    Vector3 change = FromDt(agent->nvel) - velocity;
    const float most = current_.acceleration * ahead;
    if (change.SqrMagnitude() > most * most)
        change = change * (most / change.Magnitude());
    const Vector3 position = FromDt(agent->npos) + (velocity + change) * ahead;
    if (Finite(position))
        WritePose(position, dt);
}

void NavMeshAgent::WritePose(Vector3 position, float dt) {
    Transform& transform = GetTransform();
    transform.SetPosition(position + Vector3{0, baseOffset, 0});
    written_ = transform.Position();
    placed_ = true;
    const Vector3 velocity = Velocity();
    // A dynamic body on the object goes where the agent puts it and no further: each step's
    // teleport would otherwise keep the speed gravity gave it, falling ever faster.
    if (Rigidbody* body = body_.Get(); body && body->IsActiveAndEnabled() && !body->IsKinematic())
        body->SetVelocity({});
    if (!updateRotation || dt <= 0.0f || !surface_)
        return;
    const Vector3 flat{velocity.x, 0.0f, velocity.z};
    if (flat.SqrMagnitude() < TurnSpeed * TurnSpeed || !(angularSpeed > 0.0f))
        return;
    const Quaternion rotation = transform.Rotation();
    const Vector3 forward = rotation * Vector3::Forward();
    const Vector3 way = flat / flat.Magnitude();
    // Already upright and facing its way within a tenth of a degree: most frames of a walk.
    if (std::fabs(forward.y) < TurnTolerance && Vector3::Dot(forward, way) > 0.0f &&
        std::fabs(forward.z * way.x - forward.x * way.z) < TurnTolerance)
        return;
    const Quaternion facing = Quaternion::LookRotation(flat);
    transform.SetRotation(Quaternion::RotateTowards(rotation, facing, angularSpeed * dt));
}

} // namespace engine
