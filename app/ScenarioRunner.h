#pragma once

#include "app/Script.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
class SceneManager;
class World;
struct TypeInfo;
} // namespace engine

namespace app {

// Where scripted input goes. Each pointer hook returns "" when the widget took the input,
// else why it was ignored (hidden, not interactable, ...). An unset hook makes the
// command a script fault: this build has nothing to take it.
struct InputHooks {
    std::function<std::string(engine::GameObject&)> click;
    std::function<std::string(engine::GameObject&)> pointerDown;
    std::function<std::string(engine::GameObject&)> pointerUp;
    std::function<std::string(engine::GameObject&, float value)> slider;
    // Keys, mouse and touches for the input module; the runner keeps the held keys itself too.
    std::function<void(const std::string& key, bool down)> key;
    std::function<void(float dx, float dy)> mouseMove;
    // `phase` is "down", "move" or "up"; the position in pixels from the bottom-left corner.
    std::function<void(int finger, const std::string& phase, float x, float y)> touch;
    // Virtual axes and buttons, held by the script until it lets go.
    std::function<void(const std::string& axis, float value)> axis;
    std::function<void(const std::string& button, bool held)> button;
    // Saves the last frame as a PNG: "" when saved, else why not; `skipped` set means this
    // run draws nothing (no display) and the step is listed as skipped. Unset: skipped.
    std::function<std::string(const std::string& file, bool& skipped)> screenshot;
};

// One expectation that did not hold.
struct Failure {
    int line = 0;
    std::string expect; // the script line
    Json actual;        // what the game had
    std::string reason; // more than "the values differ", when there is more to say
    std::string file;   // the script file of the line (an included one's); empty: the script's
};

// A click, pointer or slider command the game ignored.
struct SkippedInput {
    int line = 0;
    std::string command; // the script line
    std::string object;
    std::string reason;
    std::string file; // the script file of the line (an included one's); empty: the script's
};

struct RunResult {
    int passed = 0;
    std::vector<Failure> failures;
    std::vector<SkippedInput> skipped;
    std::set<std::string> heldKeys;
    std::set<std::string> heldButtons; // virtual buttons
    std::map<std::string, float> axes; // virtual axes held away from 0
    std::int64_t frames = 0;           // frames this runner ran
    bool completed = false;            // every command ran
    bool quit = false;                 // the game asked to quit
    bool frameLimitHit = false;        // stopped by the frame limit
    int lastLine = 0;                  // the last command line that ran
    std::string lastFile;              // the script file of that line
    std::optional<ScriptError> error;  // a script fault found while running
};

struct RunnerSettings {
    float frameTime = 1.0f / 60.0f; // unscaled seconds per frame
    std::int64_t frameLimit = -1;   // most frames to run; -1: no limit
    bool trace = false;             // print each command as it runs
    std::function<void(float seconds)>
        beforeFrame;                  // called with the frame time before every frame; may be unset
    std::function<void()> afterFrame; // called after every frame the runner runs; may be unset
};

// Plays a scenario script on a running game between frames: commands that run frames,
// scripted input, calls and writes through reflection, and expectations. See
// docs/scenarios.md.
class ScenarioRunner {
public:
    // `scenes` may be null (no scene manager: scene reads give -1 and "").
    ScenarioRunner(engine::World& world, engine::SceneManager* scenes, RunnerSettings settings,
                   std::ostream& out);

    InputHooks& Input() { return input_; }
    // Asked after every frame and command; true ends the run cleanly.
    void SetQuitCheck(std::function<bool()> quitRequested) { quitRequested_ = std::move(quitRequested); }

    // The first name in `script` that no registered type, field, operation or singleton
    // has; objects can only be checked while running.
    std::optional<ScriptError> Check(const Script& script) const;
    // Runs the commands in order until the end, a quit, the frame limit or a script fault.
    void Run(const Script& script);
    // Runs `count` frames (or until a quit or the frame limit).
    void RunFrames(std::int64_t count);

    const RunResult& Result() const { return result_; }

private:
    bool Stopped() const;
    void Frame();
    // Each returns "" or the script fault's message.
    std::string Execute(const Command& cmd);
    std::string Evaluate(const Probe& probe, const Json& expected, Json& out) const;
    std::string WaitUntil(const Command& cmd);
    void Fail(const Command& cmd, const Json& actual, const std::string& reason);
    std::string FindObject(const std::string& name, engine::GameObject*& out) const;
    std::string FindComponent(const std::string& object, const std::string& type,
                              engine::Component*& component, engine::GameObject*& owner) const;
    // The reflected type and instance a field probe or write names: a singleton, a component
    // (by object and type, or by type alone) or an object's own fields.
    std::string FindFieldOwner(bool singleton, const std::string& object, const std::string& typeName,
                               const engine::TypeInfo*& type, void*& instance) const;
    std::string ReadField(const Probe& probe, Json& out) const;
    std::string WriteField(const Command& cmd);
    std::string Pointer(const Command& cmd, const std::function<std::string(engine::GameObject&)>& hook,
                        const char* what);

    engine::World& world_;
    engine::SceneManager* scenes_;
    RunnerSettings settings_;
    std::ostream& out_;
    InputHooks input_;
    std::function<bool()> quitRequested_;
    RunResult result_;
    std::map<std::int64_t, std::pair<float, float>> fingers_; // last position of each finger down
};

} // namespace app
