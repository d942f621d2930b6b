#pragma once

#include "engine/core/System.h"
#include "engine/core/World.h"

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testkit {

// A test system that collects "<who>:<Hook>" lines in the order they happen, with a "#<n>"
// line at the start of every frame, so a run can be compared to an expected list.
class Journal : public System {
public:
    void Write(std::string_view who, std::string_view hook) {
        if (!muted.contains(std::string(hook)))
            lines.push_back(std::string(who) + ":" + std::string(hook));
    }

    // Leaves these hooks out from now on, besides those already muted.
    void Mute(std::initializer_list<std::string> hooks) { muted.insert(hooks.begin(), hooks.end()); }

    void OnInput(World& world) override {
        if (frameMarks)
            lines.push_back("#" + std::to_string(world.Time().frameCount));
        if (systemHooks)
            Write("sys", "Input");
    }
    void OnSceneLoadPoint(World&) override {
        if (systemHooks)
            Write("sys", "SceneLoad");
    }
    void OnPhysicsStep(World&, float) override {
        if (systemHooks)
            Write("sys", "PhysicsStep");
    }
    void OnRender(World&) override {
        if (systemHooks)
            Write("sys", "Render");
    }
    void OnFrameEnd(World&) override {
        if (systemHooks)
            Write("sys", "FrameEnd");
    }

    std::vector<std::string> lines;
    std::set<std::string> muted{"FixedUpdate"}; // hooks left out of the lines
    bool frameMarks = true;                     // "#<frame>" at each frame's start
    bool systemHooks = false;                   // "sys:<step>" for the system steps
};

} // namespace engine::testkit
