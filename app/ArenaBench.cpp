#include "app/ArenaBench.h"

#include "app/Options.h"
#include "app/ProfileReport.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AllocationCounter.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/window/Window.h"
#include "game/opponents/Patrol.h"
#include "game/opponents/TurretsAI.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>

namespace app {

namespace {

using engine::ProfileSection;

constexpr float FrameTime = 1.0f / 60.0f;
constexpr float Pi = 3.14159265f;
// The player's round: a circle about the centre at a steady walking pace.
constexpr float CircleRadius = 40.0f; // units
constexpr float PlayerSpeed = 6.0f;   // units/s
constexpr float PlayerHeight = 1.0f;  // units above the ground
// Crates stand in stacks of five within this distance of the centre.
constexpr float StackRadius = 50.0f;
constexpr int StackHeight = 5;
constexpr float CrateSize = 1.0f;
// Frames before the allocation count is taken as steady: the first shots, hits and
// explosions have come and gone by then.
constexpr std::int64_t SettleFrames = 300;

// Soldiers and turrets stand anywhere on the ground but its last few units.
constexpr float SpawnExtent = 90.0f; // units from the centre along x and z
// A soldier's patrol: the corners of a square of this side about where it starts.
constexpr float PatrolSquare = 5.0f;
constexpr float ChaseDistance = 15.0f; // a patrolling soldier chases a player nearer than this
constexpr float GiveUpDistance = 25.0f;
constexpr float AttackDistance = 3.0f;
// Turrets: range 30 (the game compares squared distances), a missile every second, missiles
// at 20 units/s (the push is applied for one 0.02 s step) that last 3 s.
constexpr float TurretRangeSquared = 30.0f * 30.0f;
constexpr float TurretDelay = 1.0f;
constexpr float MissileSpeed = 20.0f / 0.02f;
constexpr float MissileLife = 3.0f;

constexpr const char* CrateTemplate = "Crate";
constexpr const char* SoldierTemplate = "Soldier";
constexpr const char* TurretTemplate = "Turret";
constexpr const char* MissileTemplate = "Missile";
constexpr const char* ArenaMissileTemplate = "ArenaMissile";

engine::Vector3 OnGround(engine::Random& random) {
    return {random.Range(-SpawnExtent, SpawnExtent), 0.0f, random.Range(-SpawnExtent, SpawnExtent)};
}

const engine::Template* Needed(const engine::AssetLibrary& assets, const char* name, const char* flag,
                               std::string& error) {
    const auto* found = assets.Find<engine::Template>(name);
    if (!found)
        error = std::string(flag) + ": the template '" + name + "' is missing from content/prefabs";
    return found;
}

bool PlaceSoldiers(engine::World& world, const engine::AssetLibrary& assets, int count,
                   engine::Random& random, std::string& error) {
    if (count == 0)
        return true;
    const engine::Template* soldier = Needed(assets, SoldierTemplate, "--soldiers", error);
    if (!soldier)
        return false;
    engine::GameObject& waypoints = world.CreateObject("Waypoints");
    const float h = PatrolSquare * 0.5f;
    const engine::Vector3 corners[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 start = OnGround(random);
        engine::GameObject& object =
            engine::Instantiate(world, *soldier, start, engine::Quaternion::Identity());
        auto* patrol = object.GetComponent<Patrol>();
        if (!patrol) {
            error = std::string("--soldiers: the template '") + SoldierTemplate + "' has no Patrol";
            return false;
        }
        patrol->points.clear();
        for (const engine::Vector3& corner : corners) {
            engine::GameObject& point = world.CreateObject("Waypoint", &waypoints);
            point.GetTransform().SetPosition(start + corner);
            patrol->points.emplace_back(&point);
        }
        patrol->StartChaseDistance = ChaseDistance;
        patrol->LoseDistance = GiveUpDistance;
        patrol->AttackRange = AttackDistance;
        patrol->enemytype = Patrol::EnemyType::Melee;
    }
    return true;
}

// The game's missile, slowed to the arena's pace.
const engine::Template* ArenaMissile(engine::AssetLibrary& assets, std::string& error) {
    if (const auto* made = assets.Find<engine::Template>(ArenaMissileTemplate))
        return made;
    const engine::Template* missile = Needed(assets, MissileTemplate, "--turrets", error);
    if (!missile)
        return nullptr;
    engine::Json root = missile->Description();
    bool found = false;
    for (auto& component : root["components"])
        if (component.value("type", "") == "Missile") {
            component["speed"] = MissileSpeed;
            component["lifeTime"] = MissileLife;
            found = true;
        }
    if (!found) {
        error = std::string("--turrets: the template '") + MissileTemplate + "' has no Missile";
        return nullptr;
    }
    auto* added = assets.Add(
        engine::Template::AssetKind,
        std::make_unique<engine::Template>(ArenaMissileTemplate, std::move(root), missile->Source()), error);
    return static_cast<const engine::Template*>(added);
}

bool PlaceTurrets(engine::World& world, engine::AssetLibrary& assets, int count, engine::Random& random,
                  std::string& error) {
    if (count == 0)
        return true;
    const engine::Template* turret = Needed(assets, TurretTemplate, "--turrets", error);
    const engine::Template* missile = turret ? ArenaMissile(assets, error) : nullptr;
    if (!missile)
        return false;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object =
            engine::Instantiate(world, *turret, OnGround(random), engine::Quaternion::Identity());
        auto* ai = object.GetComponent<TurretsAI>();
        if (!ai) {
            error = std::string("--turrets: the template '") + TurretTemplate + "' has no TurretsAI";
            return false;
        }
        ai->missile = engine::Ref<engine::Template>(const_cast<engine::Template*>(missile));
        ai->rangeTurret = TurretRangeSquared;
        ai->delayTime = TurretDelay;
    }
    return true;
}

// A point inside the disc of `radius` about the centre, uniform over its area.
engine::Vector3 InDisc(engine::Random& random, float radius) {
    const float r = radius * std::sqrt(random.Value());
    const float a = random.Range(0.0f, 2.0f * Pi);
    return {r * std::cos(a), 0.0f, r * std::sin(a)};
}

// Places the player on its circle at game time `t`, facing along its way.
void PlacePlayer(engine::GameObject& player, double t) {
    const float angle = static_cast<float>(t) * PlayerSpeed / CircleRadius;
    engine::Transform& transform = player.GetTransform();
    transform.SetPosition({CircleRadius * std::cos(angle), PlayerHeight, CircleRadius * std::sin(angle)});
    // Counter-clockwise seen from above: the way ahead is the tangent (-sin, 0, cos).
    transform.SetRotation(engine::Quaternion::Euler(0.0f, -angle * 180.0f / Pi, 0.0f));
}

bool PlaceCrates(engine::World& world, const engine::AssetLibrary& assets, int count, engine::Random& random,
                 std::string& error) {
    if (count == 0)
        return true;
    const auto* crate = assets.Find<engine::Template>(CrateTemplate);
    if (!crate) {
        error = std::string("--boxes: the template '") + CrateTemplate + "' is missing from content/prefabs";
        return false;
    }
    engine::Vector3 base;
    for (int i = 0; i < count; ++i) {
        if (i % StackHeight == 0)
            base = InDisc(random, StackRadius);
        const engine::Vector3 at =
            base + engine::Vector3{0.0f, CrateSize * (0.5f + static_cast<float>(i % StackHeight)), 0.0f};
        engine::GameObject& box = engine::Instantiate(world, *crate, at, engine::Quaternion::Identity());
        if (auto* body = box.GetComponent<engine::Rigidbody>())
            body->SetNeverSleeps(true);
    }
    return true;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

} // namespace

ArenaOptions ArenaOptionsFrom(const Options& options, const std::filesystem::path& content) {
    ArenaOptions arena;
    arena.soldiers = options.soldiers;
    arena.turrets = options.turrets;
    arena.boxes = options.boxes;
    if (options.frames >= 0)
        arena.frames = options.frames;
    arena.seed = options.seed;
    arena.content = content;
    arena.profile = options.profile;
    return arena;
}

int RunArenaBench(engine::World& world, const Modules&, const ArenaOptions& options, std::ostream& out,
                  std::ostream& err) {
    auto fail = [&err](const std::string& message) {
        err << "ironshift: " << message << "\n";
        return 2;
    };
    std::string error;
    const std::filesystem::path file = options.content / "bench" / "arena.json";
    const auto loadStart = std::chrono::steady_clock::now();
    if (!engine::SceneFile::Load(world, file, error))
        return fail(error);
    engine::GameObject* player = world.Find("Player");
    auto* assets = world.GetSystem<engine::AssetLibrary>();
    if (!player || !assets)
        return fail(file.string() + ": the arena has no object named 'Player'");
    engine::Random random(options.seed);
    PlacePlayer(*player, 0.0);
    if (!PlaceCrates(world, *assets, options.boxes, random, error) ||
        !PlaceSoldiers(world, *assets, options.soldiers, random, error) ||
        !PlaceTurrets(world, *assets, options.turrets, random, error))
        return fail(error);
    // The mesh is built with the arena, not in the first timed frame.
    auto* surface = world.FindObjectOfType<engine::NavMeshSurface>();
    if (!surface || !surface->HasNavMesh())
        return fail(file.string() + ": the ground's NavMeshSurface built no navigation mesh");
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();

    // The frame that runs every start step, then the timed ones.
    PlacePlayer(*player, world.Time().time + static_cast<double>(FrameTime));
    world.Frame(FrameTime);

    engine::FrameProfilerSettings settings;
    settings.reserveFrames = static_cast<std::size_t>(options.frames);
    settings.allocationCount = &engine::AllocationCounter::Total;
    engine::FrameProfiler profiler(settings);
    world.SetProfiler(&profiler);
    for (std::int64_t i = 0; i < options.frames; ++i) {
        PlacePlayer(*player, world.Time().time + static_cast<double>(FrameTime));
        world.Frame(FrameTime);
        if (options.window)
            options.window->Present();
    }
    world.SetProfiler(nullptr);

    // Frame times, then the split by system.
    const auto& frames = profiler.Frames();
    std::vector<double> totals, physics, navigation, callbacks, particles, animation, other, allocations;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const engine::FrameRecord& r = frames[i];
        const double total = profiler.Milliseconds(r.total);
        totals.push_back(total);
        physics.push_back(ProfileReport::Milliseconds(profiler, r, {ProfileSection::Physics}));
        navigation.push_back(ProfileReport::Milliseconds(profiler, r, {ProfileSection::Navigation}));
        callbacks.push_back(ProfileReport::Milliseconds(
            profiler, r,
            {ProfileSection::Starts, ProfileSection::PhysicsCallbacks, ProfileSection::ContactCallbacks,
             ProfileSection::FrameCallbacks, ProfileSection::DelayedCalls, ProfileSection::Sequences,
             ProfileSection::LateCallbacks, ProfileSection::Destruction}));
        particles.push_back(ProfileReport::Milliseconds(profiler, r, {ProfileSection::Particles}));
        animation.push_back(ProfileReport::Milliseconds(profiler, r, {ProfileSection::Animation}));
        other.push_back(total - physics.back() - navigation.back() - callbacks.back() - particles.back() -
                        animation.back());
        if (static_cast<std::int64_t>(i) >= std::min(SettleFrames, options.frames / 2))
            allocations.push_back(static_cast<double>(
                r.counters[static_cast<std::size_t>(engine::ProfileCounter::Allocations)]));
    }
    const ProfileFigures figures = ProfileReport::Of(totals);
    out << std::fixed << std::setprecision(4);
    out << "arena soldiers=" << options.soldiers << " turrets=" << options.turrets
        << " boxes=" << options.boxes << " frames=" << options.frames << " mean_ms=" << figures.mean
        << " median_ms=" << figures.median << " p99_ms=" << figures.p99 << " fps=" << std::setprecision(1)
        << (figures.mean > 0.0 ? 1000.0 / figures.mean : 0.0) << "\n";
    out << std::setprecision(4) << "arena split mean_ms: physics=" << Mean(physics)
        << " navigation=" << Mean(navigation) << " game_callbacks=" << Mean(callbacks)
        << " particles=" << Mean(particles) << " animation=" << Mean(animation) << " other=" << Mean(other)
        << "\n";
    const ProfileFigures steady = ProfileReport::Of(allocations);
    out << std::setprecision(2) << "arena allocations a frame after the first "
        << (frames.size() - allocations.size()) << " frames: mean=" << steady.mean << " max=" << steady.max
        << (engine::AllocationCounter::Available() ? "" : " (not counted in this build)") << "\n";
    out << "arena built in " << buildMs << " ms ("
        << (options.window ? "drawn in a window" : "headless, nothing drawn") << ")\n";
    out.unsetf(std::ios::floatfield);
    if (!options.profile.empty()) {
        ProfileReport::PrintSummary(profiler, 0, 5, out);
        if (!ProfileReport::WriteCsv(profiler, options.profile, error))
            return fail(error);
    }
    return 0;
}

} // namespace app
