/*
 * Writes a play session as text with one JSON object per line: a header, a line for each frame
 * with its duration and input, and a closing line with the frame count and state hash. Input calls
 * only queue small arrays in `events_`; Frame writes the queue out with that frame and empties it,
 * so input must be reported before the Frame call it belongs to. Open comes first and Finish last.
 */
#include "app/SessionRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace app {

namespace {

using nlohmann::json;

// Frame times and positions as written: a float through double keeps every bit.
double Exact(float value) {
    return static_cast<double>(value);
}

// Compares addresses, not names, so equally named siblings stay distinct; -1 means the object is
// not in the list.
int IndexIn(const std::vector<std::unique_ptr<engine::GameObject>>& list, const engine::GameObject& object) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &object)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Climbs from the object to its root, noting the index at each level, then reverses. The second
// child of the first root gives [0, 1]. The path holds only for the sibling order at the time of
// the call.
std::vector<int> HierarchyPath(const engine::GameObject& object) {
    std::vector<int> path;
    for (const engine::GameObject* at = &object; at != nullptr; at = at->Parent())
        path.push_back(at->Parent() ? IndexIn(at->Parent()->Children(), *at)
                                    : IndexIn(at->GetWorld().Roots(), *at));
    std::reverse(path.begin(), path.end());
    return path;
}

bool SessionRecorder::Open(const std::filesystem::path& file, const json& start, std::string& error) {
    file_ = file;
    out_.open(file, std::ios::binary | std::ios::trunc);
    json first = start;
    // Written after the copy, so these two keys replace any of the same name in `start`.
    first["recording"] = "ironshift session";
    first["version"] = FormatVersion;
    if (out_)
        out_ << first.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    // Covers both a failed open and a failed write. Closing makes later Frame and Finish calls do
    // nothing.
    if (!out_) {
        error = "--record " + file.string() + ": cannot write the recording";
        out_.close();
        return false;
    }
    return true;
}

void SessionRecorder::Key(const std::string& key, bool down) {
    events_.push_back({"key", key, down});
}

void SessionRecorder::MouseMove(engine::Vector2 delta) {
    events_.push_back({"mouse", Exact(delta.x), Exact(delta.y)});
}

void SessionRecorder::Touch(int finger, engine::TouchPhase phase, engine::Vector2 at) {
    // Enums are stored as their numbers, so reordering TouchPhase or PointerAction changes what
    // existing recordings mean.
    events_.push_back({"touch", finger, static_cast<int>(phase), Exact(at.x), Exact(at.y)});
}

void SessionRecorder::Pointer(engine::PointerAction action, int pointer, engine::Vector2 at) {
    events_.push_back({"pointer", static_cast<int>(action), pointer, Exact(at.x), Exact(at.y)});
}

void SessionRecorder::Screen(engine::Vector2 size) {
    // Can be called with an unchanged size; only a change makes an event.
    if (size.x == screen_.x && size.y == screen_.y)
        return;
    screen_ = size;
    events_.push_back({"screen", static_cast<int>(size.x), static_cast<int>(size.y)});
}

void SessionRecorder::Pad(const engine::GamepadState& pad, float seconds) {
    // A disconnected pad is recorded once, right after it was connected, so the recording shows
    // the loss; after that it stays silent.
    if (!pad.connected && !padConnected_)
        return;
    padConnected_ = pad.connected;
    json axes = json::array();
    for (float a : pad.axes)
        axes.push_back(Exact(a));
    json buttons = json::array();
    for (bool b : pad.buttons)
        buttons.push_back(b);
    events_.push_back({"pad", pad.connected, std::move(axes), std::move(buttons), Exact(seconds)});
}

void SessionRecorder::Axis(const std::string& axis, float value) {
    events_.push_back({"axis", axis, Exact(value)});
}

void SessionRecorder::Button(const std::string& button, bool held) {
    events_.push_back({"button", button, held});
}

void SessionRecorder::Widget(const std::string& action, const engine::GameObject& target, float value) {
    json event = {action, HierarchyPath(target)};
    // Only a slider event has a third element, its value.
    if (action == "slider")
        event.push_back(Exact(value));
    events_.push_back(std::move(event));
}

void SessionRecorder::Frame(float seconds) {
    if (!out_.is_open())
        return;
    json line = {{"dt", Exact(seconds)}};
    if (!events_.empty())
        line["in"] = std::move(events_);
    // The move above leaves the queue null, so it is made an array again for the next frame.
    events_ = json::array();
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    // A second's worth at a time reaches the file, so a crash loses little.
    if (++frames_ % 60 == 0)
        out_.flush();
}

bool SessionRecorder::Finish(std::int64_t frames, const std::string& stateHash, std::string& error) {
    if (!out_.is_open())
        return true;
    out_ << json{{"end", true}, {"frames", frames}, {"stateHash", stateHash}}.dump() << "\n";
    out_.close();
    // Tested after close, which flushes what is still buffered, so a late write failure is noticed
    // too.
    if (!out_) {
        error = "--record " + file_.string() + ": cannot write the recording";
        return false;
    }
    return true;
}

// The callbacks hold `this`, so the recorder must stay in place and outlive the tap. Screen, pad,
// axis, button and widget events do not pass through it.
engine::InputTap SessionRecorder::Tap() {
    engine::InputTap tap;
    tap.key = [this](const std::string& key, bool down) {
        Key(key, down);
    };
    tap.mouseMove = [this](engine::Vector2 delta) {
        MouseMove(delta);
    };
    tap.touch = [this](int finger, engine::TouchPhase phase, engine::Vector2 at) {
        Touch(finger, phase, at);
    };
    tap.pointer = [this](engine::PointerAction action, int pointer, engine::Vector2 at) {
        Pointer(action, pointer, at);
    };
    return tap;
}

} // namespace app
