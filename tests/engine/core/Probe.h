#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/engine/core/Journal.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::testkit {

// A component that writes each of its hooks to the world's Journal as "<object>:<Hook>" and
// runs an optional action in it. Actions stay set (check the frame inside when needed).
class Probe : public Component {
public:
    static constexpr const char* TypeName = "Probe";
    using Action = std::function<void(Probe&)>;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void Start() override { Hook("Start", onStart); }
    void FixedUpdate() override { Hook("FixedUpdate", onFixedUpdate); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

    // Writes "<label or object>:<what>".
    void Note(std::string_view what) {
        if (auto* journal = GetWorld().GetSystem<Journal>())
            journal->Write(label.empty() ? Owner().Name() : label, what);
    }

    std::string label; // names this probe in the lines instead of its object
    Action onAwake, onEnable, onDisable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDestroy;

private:
    void Hook(std::string_view what, const Action& action) {
        Note(what);
        if (action)
            action(*this);
    }
};

// Notes "begin", then `count` times waits and notes "tick"; a negative `seconds` waits for
// the next frame instead. Parameters are copied into the sequence, so it outlives the call.
inline Routine Ticks(Probe& probe, int count, float seconds) {
    probe.Note("begin");
    for (int i = 0; i < count; ++i) {
        if (seconds < 0.0f)
            co_await NextFrame();
        else
            co_await Wait(seconds);
        probe.Note("tick");
    }
    probe.Note("end");
}

} // namespace engine::testkit
