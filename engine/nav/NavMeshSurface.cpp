/*
 * Owns a navigation mesh with its point query and its crowd, and steps the agents that walk on it.
 * Enabling only marks a build as due; the first question about the mesh then gathers colliders and
 * builds. Agents are known by slot index, with parallel arrays for their pointers and update
 * paces, and they are detached before the data goes. During an update some agents may sit out and
 * make up the time later, so their slots are hidden from the crowd's step and restored right after
 * it.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/internal/ColliderTriangles.h"
#include "engine/nav/internal/CrowdParams.h"
#include "engine/nav/internal/NavMeshBuilder.h"
#include "engine/nav/internal/NavMeshData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Search nodes of the surface's own point queries; the crowd keeps its own.
constexpr int QueryNodes = 2048;
// Bounds both the maxAgents setting and the growth in GrowCrowd.
constexpr int CrowdLimit = 4096;

// Takes the colliders a navigation mesh stands on: solid, not moved by physics, not an
// agent's own, on a chosen layer. Objects count as active when they and their parents are
// set active, so a build asked for while the level is still being activated (by a creation
// step below it) sees the colliders that have not joined yet.
bool Takes(const Collider& collider, int layerMask) {
    const GameObject& object = collider.Owner();
    // Where the object is already active this also leaves out a collider being removed.
    const bool enabled = object.ActiveInHierarchy() ? collider.IsActiveAndEnabled() : collider.Enabled();
    if (!enabled || collider.IsTrigger())
        return false;
    // One bit per layer: layer 3 is taken when the mask holds 8, and a mask of 0 takes nothing.
    if ((layerMask & (1 << object.Layer())) == 0)
        return false;
    if (object.GetComponentInParent<NavMeshAgent>())
        return false;
    const Rigidbody* body = object.GetComponentInParent<Rigidbody>();
    // A body that is disabled or kinematic doesn't rule its collider out, as physics won't push it
    // away from where the mesh was built.
    return !(body && body->Enabled() && !body->IsKinematic());
}

// Walks the tree downwards, so an object set inactive leaves out everything below it as well. An
// object with several colliders adds and counts each one that Takes accepts.
void CollectFrom(const GameObject& object, int layerMask, nav_detail::NavGeometry& out, int& colliders) {
    if (!object.ActiveSelf() || object.MarkedForDestroy())
        return;
    for (const auto& component : object.Components())
        if (const auto* collider = dynamic_cast<const Collider*>(component.get());
            collider && Takes(*collider, layerMask)) {
            nav_detail::AppendColliderTriangles(*collider, out);
            ++colliders;
        }
    for (const auto& child : object.Children())
        CollectFrom(*child, layerMask, out, colliders);
}

// The crowd's steering: the cheapest of Detour's adaptive samplings, enough for soldiers
// passing each other in the open.
dtObstacleAvoidanceParams AvoidanceParams() {
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.5f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    // Five directions on two rings plus the centre make 11 velocities to try per agent, and a
    // depth of 1 tries them only once without refining.
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    return params;
}

bool Finite(float v) {
    return std::isfinite(v);
}

} // namespace

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type) {
    type.Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("maxSlope", &NavMeshSurface::maxSlope)
        .Field("stepHeight", &NavMeshSurface::stepHeight)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("layerMask", &NavMeshSurface::layerMask)
        .Field("collectAll", &NavMeshSurface::collectAll)
        .Field("volumeCenter", &NavMeshSurface::volumeCenter)
        .Field("volumeSize", &NavMeshSurface::volumeSize)
        .Field("maxAgents", &NavMeshSurface::maxAgents)
        .Field("detailDistance", &NavMeshSurface::detailDistance)
        .Operation("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
        .Operation("RemoveData", &NavMeshSurface::RemoveData);
}

NavMeshSurface::NavMeshSurface() = default;

// Agents must let go while data_ still exists, and the system must not keep a pointer to a surface
// that is gone.
NavMeshSurface::~NavMeshSurface() {
    DetachAgents();
    if (system_)
        system_->Remove(*this);
}

std::string NavMeshSurface::Who() const {
    return "NavMeshSurface on '" + Owner().Name() + "'";
}

// Without a navigation system the due mark is never set here, so questions about the mesh won't
// start a build by themselves.
void NavMeshSurface::OnEnable() {
    system_ = NavigationSystem::Of(GetWorld());
    if (!system_) {
        GetWorld().Log().Error(Who() + " has no effect: the world has no navigation system");
        return;
    }
    system_->Add(*this);
    // Built once the whole level is active: the colliders below join after this object.
    buildDue_ = true;
}

// The data goes first, while system_ can still be told that the surfaces changed. Enabling again
// marks a fresh build.
void NavMeshSurface::OnDisable() {
    buildDue_ = false;
    RemoveData();
    if (system_)
        system_->Remove(*this);
}

// Runs the postponed build on first need. The mark is cleared before building, so a build that
// fails isn't tried again at every question; it takes OnEnable or a direct call to BuildNavMesh.
bool NavMeshSurface::EnsureBuilt() {
    if (buildDue_ && IsActiveAndEnabled()) {
        buildDue_ = false;
        BuildNavMesh();
    }
    return data_ != nullptr;
}

// May build the mesh on the spot, unlike HasCrowd below, which only looks at what is there.
bool NavMeshSurface::HasNavMesh() {
    return EnsureBuilt();
}

bool NavMeshSurface::HasCrowd() const {
    return data_ && data_->crowd;
}

int NavMeshSurface::AgentCount() const {
    // The array has one entry per crowd slot, and free slots are null, so its size would give the
    // capacity instead.
    return data_ && data_->crowd ? static_cast<int>(std::count_if(data_->agents.begin(), data_->agents.end(),
                                                                  [](const NavMeshAgent* a) { return a; }))
                                 : 0;
}

int NavMeshSurface::PolygonCount() const {
    return data_ ? polygons_ : 0;
}

double NavMeshSurface::BuildMilliseconds() const {
    return buildMs_;
}

// Replaces whatever mesh there was. The old one is removed before the settings are checked, so a
// refused or failed build leaves the surface without a mesh.
bool NavMeshSurface::BuildNavMesh() {
    RemoveData();
    buildDue_ = false;
    Logger& log = GetWorld().Log();
    std::string refused;
    // The tests are phrased as "not in range" because a NaN fails every comparison: it is refused
    // here, where a plain "agentRadius <= 0" would let it through.
    if (!(Finite(agentRadius) && agentRadius > 0.0f))
        refused = "agentRadius must be above 0";
    else if (!(Finite(agentHeight) && agentHeight > 0.0f))
        refused = "agentHeight must be above 0";
    else if (!(maxSlope >= 0.0f && maxSlope < 90.0f))
        refused = "maxSlope must lie in 0..89 degrees";
    else if (!(Finite(stepHeight) && stepHeight >= 0.0f))
        refused = "stepHeight must be 0 or more";
    else if (!(cellSize >= 0.05f && cellSize <= 2.0f))
        refused = "cellSize must lie in 0.05..2";
    else if (maxAgents < 1 || maxAgents > CrowdLimit)
        refused = "maxAgents must lie in 1.." + std::to_string(CrowdLimit);
    if (!refused.empty()) {
        log.Error(Who() + " builds nothing: " + refused);
        return false;
    }

    nav_detail::NavGeometry geometry;
    int colliders = 0;
    if (collectAll) {
        for (const auto& root : GetWorld().Roots())
            CollectFrom(*root, layerMask, geometry, colliders);
    } else {
        CollectFrom(Owner(), layerMask, geometry, colliders);
    }
    nav_detail::NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.maxSlope = maxSlope;
    settings.stepHeight = stepHeight;
    settings.cellSize = cellSize;
    // The volume counts only when all three sides are above 0; otherwise the mesh covers all
    // collected geometry. It follows the object's position but not its rotation: a centre at
    // height 2 with a size of 10 reaches from -3 to 7.
    if (volumeSize.x > 0.0f && volumeSize.y > 0.0f && volumeSize.z > 0.0f) {
        const Vector3 centre = GetTransform().Position() + volumeCenter;
        settings.bounded = true;
        settings.boundsMin = centre - volumeSize * 0.5f;
        settings.boundsMax = centre + volumeSize * 0.5f;
    }
    nav_detail::NavBuildStats stats;
    std::string error;
    auto mesh = nav_detail::BuildNavMesh(geometry, settings, stats, error);
    // Stored before the check, so the time of a build that found nothing walkable can be read too.
    buildMs_ = stats.milliseconds;
    if (!mesh) {
        log.Warning(Who() + " has no navigation mesh: " + error + " (" + std::to_string(colliders) +
                    " colliders)");
        return false;
    }
    // Put together in a local and moved into data_ only once the query works, so a failure up to
    // there leaves data_ empty.
    auto data = std::make_unique<nav_detail::NavMeshData>();
    data->mesh = std::move(mesh);
    data->query.reset(dtAllocNavMeshQuery());
    // The query keeps a pointer to the mesh, so the two must live and go together.
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), QueryNodes))) {
        log.Error(Who() + " has no navigation mesh: Detour refused its query");
        return false;
    }
    data_ = std::move(data);
    polygons_ = stats.polygons;
    // MakeCrowd works on data_, which is why that is set first and taken back when the crowd is
    // refused.
    if (!MakeCrowd(maxAgents)) {
        data_.reset();
        log.Error(Who() + " has no navigation mesh: Detour refused its crowd");
        return false;
    }
    char figures[160];
    std::snprintf(figures, sizeof figures, "%d colliders, %d triangles, %d tiles, %d polygons in %.1f ms",
                  colliders, stats.triangles, stats.tiles, stats.polygons, stats.milliseconds);
    log.Info(Who() + " built: " + figures);
    // Told last, when mesh, query and crowd are all in place for whoever responds.
    if (system_)
        system_->SurfacesChanged();
    return true;
}

// Sets up an empty crowd on the present mesh and clears both slot arrays. Indices handed out
// earlier mean nothing afterwards, so agents must be detached before a crowd is replaced.
bool NavMeshSurface::MakeCrowd(int capacity) {
    auto& data = *data_;
    data.crowd.reset(dtAllocCrowd());
    // Twice the surface's agent radius, counted as at least 0.5: a radius of 0.4 allows 1.0 and
    // one of 0.8 allows 1.6.
    data.maxAgentRadius = std::max(agentRadius, 0.5f) * 2.0f;
    if (!data.crowd || !data.crowd->init(capacity, data.maxAgentRadius, data.mesh.get())) {
        data.crowd.reset();
        return false;
    }
    const dtObstacleAvoidanceParams avoidance = AvoidanceParams();
    // The settings belong to the crowd object, so a grown crowd needs them again.
    data.crowd->setObstacleAvoidanceParams(0, &avoidance);
    data.capacity = capacity;
    data.agents.assign(static_cast<std::size_t>(capacity), nullptr);
    data.paces.assign(static_cast<std::size_t>(capacity), nav_detail::AgentPace{});
    return true;
}

bool NavMeshSurface::GrowCrowd() {
    if (!data_ || data_->capacity >= CrowdLimit)
        return false;
    // Detour's crowd cannot grow in place: a bigger one takes every agent across, position,
    // path and all (the agents ask for their paths again).
    std::vector<NavMeshAgent*> moving;
    // The agents are listed first because MakeCrowd wipes the slot array.
    for (NavMeshAgent* agent : data_->agents)
        if (agent)
            moving.push_back(agent);
    for (NavMeshAgent* agent : moving)
        agent->Detach();
    // Doubles up to the limit: 100 becomes 200, while 3000 becomes 4096.
    if (!MakeCrowd(std::min(CrowdLimit, data_->capacity * 2)))
        return false;
    for (NavMeshAgent* agent : moving)
        agent->TryAttach();
    return true;
}

// Returns the agent's slot, or -1 when there is no crowd or no room even after growing. Growing
// can give other agents new slots, so an index is good only until the next growth.
int NavMeshSurface::AddAgent(NavMeshAgent& agent, Vector3 position) {
    if (!data_ || !data_->crowd)
        return -1;
    const dtCrowdAgentParams params = nav_detail::ToCrowdParams(agent.CrowdParams(), &agent);
    const float at[3] = {position.x, position.y, position.z};
    int index = data_->crowd->addAgent(at, &params);
    if (index < 0) {
        if (!GrowCrowd())
            return -1;
        // Reads data_->crowd afresh, as GrowCrowd has replaced the object behind it.
        index = data_->crowd->addAgent(at, &params);
        if (index < 0)
            return -1;
    }
    data_->agents[static_cast<std::size_t>(index)] = &agent;
    // Clears the time owed by a former holder of the slot, which would otherwise speed up the
    // newcomer.
    data_->paces[static_cast<std::size_t>(index)] = {};
    return index;
}

// Does nothing for an index out of range, including the -1 of a failed AddAgent. The slot's pace
// may stay as it is, since AddAgent resets it.
void NavMeshSurface::RemoveAgent(int index) {
    if (!data_ || !data_->crowd || index < 0 || index >= data_->capacity)
        return;
    data_->crowd->removeAgent(index);
    data_->agents[static_cast<std::size_t>(index)] = nullptr;
}

void NavMeshSurface::DetachAgents() {
    if (!data_)
        return;
    // Each slot is emptied before its agent is told, so nothing done during Detach finds that
    // agent still listed. The data must stay alive throughout the loop.
    for (NavMeshAgent*& agent : data_->agents)
        if (NavMeshAgent* a = agent) {
            agent = nullptr;
            a->Detach();
        }
}

// The order is fixed: agents leave while the crowd exists, the system hears of it if there was a
// mesh, and only then is the data freed.
void NavMeshSurface::RemoveData() {
    DetachAgents();
    if (data_ && system_)
        system_->SurfacesChanged();
    data_.reset();
    polygons_ = 0;
}

// Finds the nearest point on the mesh within range, building the mesh first if that is due. The
// negated test refuses a NaN range as well as a negative one, and onMesh is left alone when the
// answer is false.
bool NavMeshSurface::SamplePosition(Vector3 position, float range, Vector3& onMesh) {
    if (!EnsureBuilt() || !(range >= 0.0f))
        return false;
    const float centre[3] = {position.x, position.y, position.z};
    // Height gets at least the agent's own height: a range of 0.5 with an agent of 1.8 searches
    // 0.5 sideways and 1.8 up and down.
    const float half[3] = {range, std::max(range, agentHeight), range};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour can report success and still find no polygon, in which case the reference is 0.
    if (dtStatusFailed(data_->query->findNearestPoly(centre, half, &data_->filter, &ref, nearest)) || !ref)
        return false;
    // Detour picks among the polygons whose bounds meet the box; the point itself may lie
    // further out.
    if (dtVdist2DSqr(centre, nearest) > range * range || std::fabs(nearest[1] - centre[1]) > half[1])
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// A distance of 0 means full updates for everyone, and a bad value falls back to it. The complaint
// is logged once, not at every update.
float NavMeshSurface::DetailDistance() {
    if (std::isfinite(detailDistance) && detailDistance >= 0.0f)
        return detailDistance;
    if (!warnedDetail_) {
        warnedDetail_ = true;
        GetWorld().Log().Error(Who() + ": detailDistance = " + std::to_string(detailDistance) +
                               " refused: it must be 0 or more; every agent gets the full crowd update");
    }
    return 0.0f;
}

// Works in phases: agents prepare, each slot is given its pace, the crowd steps once, the slots
// are restored, and the agents read their results.
void NavMeshSurface::UpdateCrowd(float dt) {
    if (!data_ || !data_->crowd)
        return;
    ++frames_;
    // Goes by index and asks for the size each time, because an agent's step may grow the crowd
    // and replace the array under the loop.
    for (std::size_t i = 0; i < data_->agents.size(); ++i) {
        if (NavMeshAgent* agent = data_->agents[i])
            agent->BeforeCrowdUpdate();
        // The agent may have left (or moved to another slot) on the way.
        if (!data_ || !data_->crowd)
            return;
    }
    // Who sits this update out is settled once nobody joins any more: the crowd gives a new
    // agent the first slot it finds out of the update.
    const float detail = DetailDistance();
    const std::vector<Vector3>* focus = system_ && detail > 0.0f ? &system_->Focus() : nullptr;
    if (focus && focus->empty())
        focus = nullptr; // nothing to be near: everyone near
    dtCrowd& crowd = *data_->crowd;
    for (std::size_t i = 0; i < data_->agents.size(); ++i) {
        const NavMeshAgent* agent = data_->agents[i];
        if (!agent)
            continue;
        const int index = static_cast<int>(i);
        dtCrowdAgent& crowdAgent = *crowd.getEditableAgent(index);
        nav_detail::AgentPace& pace = data_->paces[i];
        pace.every = focus ? nav_detail::UpdateEvery(crowdAgent.npos, *focus, detail, pace.every) : 1;
        // One waiting for its path still takes every update: the crowd hands a found path only
        // to an agent in its update, and forgets it after a few.
        pace.sitOut = pace.every > 1 && !nav_detail::UpdateFrame(frames_, pace.every) &&
                      pace.waited + 1 < pace.every && crowdAgent.active &&
                      crowdAgent.state == DT_CROWDAGENT_STATE_WALKING &&
                      (crowdAgent.targetState == DT_CROWDAGENT_TARGET_NONE ||
                       crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID ||
                       crowdAgent.targetState == DT_CROWDAGENT_TARGET_VELOCITY);
        // Detour skips an inactive agent, but it also takes the slot for a free one, so nobody may
        // be added until the flag is set back after the update. With a pace of 4, waited stops
        // this after three updates in a row, and the fourth is taken whatever UpdateFrame says.
        if (pace.sitOut) {
            crowdAgent.active = false;
            ++pace.waited;
            pace.owed += dt;
            continue;
        }
        nav_detail::Budget(crowdAgent, index, frames_, agent->obstacleAvoidance, data_->maxAgentRadius,
                           pace.every > 1);
        // Says how many steps this one stands for: after three updates of 0.02 sat out, 0.06 is
        // owed and the scale is (0.06 + 0.02) / 0.02 = 4.
        pace.scale = (pace.owed + dt) / dt;
        pace.waited = 0;
        pace.owed = 0.0f;
        if (pace.scale > 1.0f)
            nav_detail::Quicken(crowdAgent, pace.scale, agent->CrowdParams());
    }
    crowd.update(dt, nullptr);
    // Undoes the changes made for the step: hidden agents become active again, and those quickened
    // are settled with the same scale.
    for (std::size_t i = 0; i < data_->agents.size(); ++i) {
        if (!data_->agents[i])
            continue;
        dtCrowdAgent& crowdAgent = *crowd.getEditableAgent(static_cast<int>(i));
        nav_detail::AgentPace& pace = data_->paces[i];
        if (pace.sitOut)
            crowdAgent.active = true;
        else if (pace.scale > 1.0f)
            nav_detail::Settle(crowdAgent, pace.scale, data_->agents[i]->CrowdParams());
        pace.scale = 1.0f;
    }
    // A loop of its own, so the agents are called back only after every slot has been restored.
    for (std::size_t i = 0; i < data_->agents.size(); ++i) {
        NavMeshAgent* agent = data_->agents[i];
        if (!agent)
            continue;
        const nav_detail::AgentPace& pace = data_->paces[i];
        // The time owed already includes this step: at the second update of 0.02 sat out in a row
        // it is 0.04.
        if (pace.sitOut)
            agent->AfterSatOut(pace.owed, dt);
        else
            agent->AfterCrowdUpdate(dt);
    }
}

} // namespace engine
