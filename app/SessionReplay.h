#pragma once

#include "app/ScenarioRunner.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// A session recorded with --record, read back for --replay: the start it describes, and
// each frame's input and time, handed to the game exactly as it first was.
class SessionReplay {
public:
    // Reads and checks the whole file; false with `error` naming the file, line and problem.
    static bool Read(const std::filesystem::path& file, SessionReplay& out, std::string& error);

    // The first line: seed, platform, scene, level, services, profile, ...
    const nlohmann::json& Start() const { return start_; }
    std::int64_t FrameCount() const { return static_cast<std::int64_t>(frames_.size()); }
    // The state hash the session ended in; empty when the recording has no last line (the
    // session did not end cleanly).
    const std::string& RecordedHash() const { return endHash_; }

    // Plays every frame on `world`: its input (keys, mouse and touches to the input system,
    // pointers and widget actions to the widgets, axes and buttons through `hooks`, the
    // controller through its mapping, the screen size to the renderer), then World::Frame
    // with the recorded time. Stops early when `stop` says so. Returns the frames played.
    std::int64_t Play(engine::World& world, const InputHooks& hooks, const std::function<bool()>& stop);

    // Input that could not be handed on (an object a widget action names is not there):
    // the replay has parted from the session. Empty when none.
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    struct Frame {
        float seconds = 0.0f;
        nlohmann::json events;
        int line = 0;
    };

    nlohmann::json start_;
    std::vector<Frame> frames_;
    std::string endHash_;
    std::string file_;
    std::vector<std::string> problems_;
};

} // namespace app
