#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/window/GamepadState.h"
#include "engine/window/InputTap.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

// Keeps the input of a session (--record FILE) so that --replay FILE plays it back headless
// to the same state: a player's bug report is a file. JSON lines, one per frame, as
// docs/determinism.md describes: a first line with what the session started from (seed,
// platform, scene, level, services, the whole stored profile), then each frame's time and
// the input handed to the game before it, then a last line with the frame count and the
// final state hash. Lines are written as the session goes, so a crash keeps all but the
// last few frames.
class SessionRecorder {
public:
    static constexpr int FormatVersion = 1;

    // Creates `file` and writes the first line; false with `error` naming the file.
    bool Open(const std::filesystem::path& file, const nlohmann::json& start, std::string& error);
    bool IsOpen() const { return out_.is_open(); }

    // Input, in the order the game gets it; each goes with the next frame.
    void Key(const std::string& key, bool down);
    void MouseMove(engine::Vector2 delta);
    void Touch(int finger, engine::TouchPhase phase, engine::Vector2 at);
    void Pointer(engine::PointerAction action, int pointer, engine::Vector2 at);
    // The drawable size; noted only when it changes.
    void Screen(engine::Vector2 size);
    // The controller as the frame's mapping reads it, with the real seconds it is given;
    // noted every frame while connected, and once when it goes.
    void Pad(const engine::GamepadState& pad, float seconds);
    void Axis(const std::string& axis, float value);
    void Button(const std::string& button, bool held);
    // A scripted widget action on `target`: "click", "down", "up", or "slider" with a value.
    void Widget(const std::string& action, const engine::GameObject& target, float value = 0.0f);

    // Ends the frame's input: writes the line for a frame of `seconds`.
    void Frame(float seconds);
    // The last line; closes the file. False with `error` when the file could not be written.
    bool Finish(std::int64_t frames, const std::string& stateHash, std::string& error);

    // The hook set that records everything the window hands on.
    engine::InputTap Tap();

private:
    std::filesystem::path file_;
    std::ofstream out_;
    nlohmann::json events_ = nlohmann::json::array();
    engine::Vector2 screen_{-1.0f, -1.0f};
    bool padConnected_ = false;
    std::int64_t frames_ = 0;
};

// Where `object` is: its root's index among the world's roots, then each child index down to it.
std::vector<int> HierarchyPath(const engine::GameObject& object);

} // namespace app
