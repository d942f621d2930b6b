/*
 * Turns raw key, mouse and touch events into input state that holds still for a whole frame. The
 * Queue methods only store events; OnInput applies them once per frame and then folds the touches
 * into a second list meant for physics steps. Touches picks between the two lists by the world's
 * clock, and OnPhysicsStep resets the second one after each step.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// Queued keys and queries both pass through here, which makes key names case-insensitive. The
// lambda takes unsigned char because tolower is undefined for negative char values.
std::string Normalise(std::string_view key) {
    std::string out(key);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
} // namespace

// `out` is left unchanged when the text is not recognised.
bool ParsePlatformKind(std::string_view text, PlatformKind& out) {
    const std::string t = Normalise(text);
    if (t == "desktop")
        out = PlatformKind::Desktop;
    else if (t == "android")
        out = PlatformKind::Android;
    else if (t == "ios")
        out = PlatformKind::IOS;
    else if (t == "other")
        out = PlatformKind::Other;
    else
        return false;
    return true;
}

const char* ToString(PlatformKind kind) {
    switch (kind) {
    case PlatformKind::Desktop:
        return "desktop";
    case PlatformKind::Android:
        return "android";
    case PlatformKind::IOS:
        return "ios";
    case PlatformKind::Other:
        return "other";
    }
    return "other";
}

// Android is tested first because its compilers define __linux__ too.
PlatformKind HostPlatform() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__)
    return PlatformKind::IOS;
#elif defined(__linux__) || defined(_WIN32)
    return PlatformKind::Desktop;
#else
    return PlatformKind::Other;
#endif
}

void Input::QueueKey(std::string_view key, bool down) {
    keyEvents_.push_back({Normalise(key), down});
}

// Moves add up until the next OnInput, so several in one frame count as their sum.
void Input::QueueMouseMove(Vector2 delta) {
    pendingMouse_ = pendingMouse_ + delta;
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    touchEvents_.push_back({fingerId, phase, position});
}

bool Input::GetKey(std::string_view key) const {
    return held_.contains(Normalise(key));
}
bool Input::GetKeyDown(std::string_view key) const {
    return down_.contains(Normalise(key));
}
bool Input::GetKeyUp(std::string_view key) const {
    return up_.contains(Normalise(key));
}

// Unlike key names, axis names must match exactly, including case.
float Input::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X")
        return mouseDelta_.x * mouseSensitivity;
    if (axis == "Mouse Y")
        return mouseDelta_.y * mouseSensitivity;
    return 0.0f;
}

// Before the first OnInput world_ is null, and the frame's list is returned.
const std::vector<Touch>& Input::Touches() const {
    return world_ && world_->Time().inFixedStep ? stepTouches_ : touches_;
}

namespace {
bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}
} // namespace

// Physics steps run at their own rate (0.02 s), so a frame may have none: what such a frame
// saw is kept for the next step, or a lifted finger would never reach it and the camera
// would go on turning with the last drag.
void Input::LatchForSteps() {
    for (const Touch& t : touches_) {
        // Only an entry that is not over can match. If a finger ends and its id begins again
        // before a step runs, the new touch gets its own entry and the ended one is kept.
        auto it = std::find_if(stepTouches_.begin(), stepTouches_.end(),
                               [&](const Touch& s) { return s.fingerId == t.fingerId && !IsOver(s.phase); });
        if (it == stepTouches_.end()) {
            stepTouches_.push_back(t);
            continue;
        }
        it->position = t.position;
        it->deltaPosition = it->deltaPosition + t.deltaPosition;
        // An end always wins, Began otherwise stays, and Stationary never hides a move: Moved by 3
        // pixels and then Stationary still reads as Moved by 3.
        if (IsOver(t.phase) || (it->phase != TouchPhase::Began && t.phase != TouchPhase::Stationary))
            it->phase = t.phase;
    }
}

// When one frame runs several steps, only the first sees the new movement; later ones find the
// held fingers Stationary with no delta.
void Input::OnPhysicsStep(World&, float) {
    std::erase_if(stepTouches_, [](const Touch& t) { return IsOver(t.phase); });
    for (auto& t : stepTouches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::OnInput(World& world) {
    world_ = &world;
    down_.clear();
    up_.clear();
    // A repeated press of a held key fails to insert and does not read as down again. A press and
    // release within one frame put the key in both down_ and up_, but not in held_.
    for (const auto& e : keyEvents_) {
        if (e.down && held_.insert(e.key).second)
            down_.insert(e.key);
        else if (!e.down && held_.erase(e.key) > 0)
            up_.insert(e.key);
    }
    keyEvents_.clear();
    mouseDelta_ = pendingMouse_;
    pendingMouse_ = {};

    // Fingers that ended last frame are gone; the others hold still unless an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const auto& e : touchEvents_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (e.phase == TouchPhase::Began) {
            // A second Began for a finger already in the list is ignored.
            if (it == touches_.end())
                touches_.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
            continue;
        }
        if (it == touches_.end())
            continue; // a move or end of a finger that never began
        if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
            // Measured from the old position, so it must come before the assignment below. Moves
            // from 10 to 12 to 15 in one frame add up to 5.
            it->deltaPosition = it->deltaPosition + (e.position - it->position);
            it->position = e.position;
        }
        // A finger that began this frame keeps Began even if it also moved.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
            it->phase = e.phase;
    }
    touchEvents_.clear();
    // Runs last so that it sees each touch with all of this frame's events applied.
    LatchForSteps();
}

} // namespace engine
