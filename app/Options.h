#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The command line of the ironshift executable.
struct Options {
    static constexpr int MaxArenaCount = 100000; // most soldiers, turrets or boxes in the arena

    bool help = false;
    bool version = false;
    bool headless = false;
    bool fpsReport = false;       // print real frames per second at the end; no vsync
    std::string dataDir;          // empty: the default data directory
    int scene = 0;                // start scene, build index
    int level = 0;                // 0: none; else the level the session starts with, from 1
    std::string script;           // empty: none
    std::string report;           // empty: none
    std::string record;           // empty: none; else the file that keeps the session's input
    std::string replay;           // empty: none; else a recording to play back headless
    std::int64_t bot = -1;        // -1: none; else the seed of the random player that plays headless
    std::int64_t memoryEvery = 0; // 0: never; else print the memory in use every N frames
    std::uint64_t seed = 1;       // random source
    int fps = 60;                 // headless frames per second of unscaled time, 4..1000
    int windowWidth = 1280;       // window (or screenshot) size in pixels, 64..8192
    int windowHeight = 720;
    std::int64_t frames = -1;   // -1: no limit
    std::int64_t hashEvery = 0; // 0: the state hash at the end only; else also every N frames
    std::vector<std::pair<int, std::string>> sceneFiles; // --scene-file INDEX=PATH, in order
    std::string contentDir;                              // empty: the built-in default
    std::string platform; // empty: the host's; else desktop, android, ios, other
    std::string profile;  // empty: none; else the per-frame profile (CSV) goes to this file
    std::string bench;    // empty: none; "arena": the stress arena instead of a scene
    int soldiers = 0;     // arena: soldiers, 0..100000
    int turrets = 0;      // arena: turrets, 0..100000
    int boxes = 0;        // arena: dynamic boxes, 0..100000

    // Reads argv[1..]; false with `error` (one line naming the flag) when something is wrong.
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    // The --help text.
    static std::string Help();
};

} // namespace app
