#pragma once

#include "app/Registration.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
class Window;
class World;
} // namespace engine

namespace app {

struct Options;

// What the stress arena holds and how long it runs.
struct ArenaOptions {
    int soldiers = 0;                 // patrolling soldiers
    int turrets = 0;                  // turrets firing missiles at the player
    int boxes = 0;                    // dynamic crates that never sleep, in stacks of five
    std::int64_t frames = 600;        // frames timed, at 60 a second
    std::uint64_t seed = 1;           // places of everything
    std::filesystem::path content;    // the content folder (bench/arena.json, the templates)
    std::string profile;              // empty: none; else every frame's sections as CSV
    engine::Window* window = nullptr; // draws every frame when given
};

ArenaOptions ArenaOptionsFrom(const Options& options, const std::filesystem::path& content);

// Builds the arena in `world` (its modules registered), runs the frames at 1/60 s and prints
// one line "arena soldiers=N turrets=M boxes=K frames=F mean_ms=... median_ms=... p99_ms=...
// fps=..." then the time by system and the allocations a frame. Returns the exit code
// (2 with one line on `err` when the arena cannot be built).
int RunArenaBench(engine::World& world, const Modules& modules, const ArenaOptions& options,
                  std::ostream& out, std::ostream& err);

} // namespace app
