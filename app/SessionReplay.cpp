/*
 * Turns a recorded session back into play. Read goes through the JSON lines once, refuses
 * malformed ones with the file and line, and keeps the start object, the frames and the end hash.
 * Play relies on that checking: it indexes and converts event values without testing them again,
 * so a new kind of event needs both a shape in WellFormed and a branch in Play. Each frame's
 * events are handed on in recorded order before the world steps. Input for which no system or hook
 * is set is dropped silently, while a widget path that leads nowhere is noted in problems_.
 */
#include "app/SessionReplay.h"

#include "app/GamepadMapping.h"
#include "app/SessionRecorder.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/JsonFile.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiPointerInput.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <limits>

namespace app {

namespace {

using nlohmann::json;

// A recording keeps one line a frame, an hour of play about 15 MB; far more is not one.
constexpr std::uintmax_t MaxRecordingBytes = std::uintmax_t{256} << 20;
// Pixels along a side of the screen, beyond any display.
constexpr std::int64_t MaxScreenSide = 32768;

// A number the game can take as a float: finite and within the float range.
bool FloatNumber(const json& v) {
    // The kind is tested first because get<double> throws on a string or null. The range is judged
    // as a double, before Float narrows it: 1e39 is a finite double but lies beyond the largest
    // float, about 3.4e38, so it is refused.
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A JSON integer from `min` to `max`, compared before it is narrowed.
bool IntegerIn(const json& v, std::int64_t min, std::int64_t max) {
    // True for signed and unsigned integers alike; 3.0 is stored as a floating-point number and is
    // refused.
    if (!v.is_number_integer())
        return false;
    // Large unsigned values must be caught before the signed read below: 18446744073709551615
    // would come out as -1 and pass a range that reaches below zero, such as a touch's finger. The
    // cast needs `max` to be 0 or more, as it is in the calls here.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        return false;
    const auto value = v.get<std::int64_t>();
    return value >= min && value <= max;
}

// "line:1:7: bad JSON: why" from the JSON reader of one line -> "column 7: bad JSON: why".
std::string ColumnOf(const std::string& problem) {
    // The inner find gives the first colon and the outer one searches after it, so in "line:1:7:
    // ..." the cut falls behind the colon at index 6. With no colon at all, npos + 1 wraps to 0,
    // the second search fails too, and the text is returned unchanged.
    const auto column = problem.find(':', problem.find(':') + 1);
    return column == std::string::npos ? problem : "column " + problem.substr(column + 1);
}

// Every event's shape: its name and the kinds of what follows it.
bool WellFormed(const json& e) {
    // The order matters: e[0] may be read only once the array is known to have an element. The
    // lambdas below test the index before the value for the same reason.
    if (!e.is_array() || e.empty() || !e[0].is_string())
        return false;
    const std::string kind = e[0].get<std::string>();
    // Bounding ids and path steps by int's range lets Play call get<int> without losing bits.
    constexpr std::int64_t IntMax = std::numeric_limits<int>::max();
    auto number = [&](std::size_t i) {
        return i < e.size() && FloatNumber(e[i]);
    };
    auto integer = [&](std::size_t i, std::int64_t min, std::int64_t max) {
        return i < e.size() && IntegerIn(e[i], min, max);
    };
    auto text = [&](std::size_t i) {
        return i < e.size() && e[i].is_string();
    };
    auto flag = [&](std::size_t i) {
        return i < e.size() && e[i].is_boolean();
    };
    // A path must have at least one step, because AtPath reads path[0] unchecked, and no negative
    // step, because AtPath reads each as a size_t.
    auto path = [&](std::size_t i) {
        if (i >= e.size() || !e[i].is_array() || e[i].empty())
            return false;
        for (const json& step : e[i])
            if (!IntegerIn(step, 0, IntMax))
                return false;
        return true;
    };
    // The length must match exactly: Play loops up to the engine's axis and button counts without
    // looking at the array's size.
    auto all = [&](std::size_t i, std::size_t count, bool (*each)(const json&)) {
        if (i >= e.size() || !e[i].is_array() || e[i].size() != count)
            return false;
        return std::all_of(e[i].begin(), e[i].end(), each);
    };
    if (kind == "key" || kind == "button")
        return e.size() == 3 && text(1) && flag(2);
    if (kind == "axis")
        return e.size() == 3 && text(1) && number(2);
    if (kind == "mouse")
        return e.size() == 3 && number(1) && number(2);
    // Finger first, then the phase; 0 to 4 bounds the number that Play casts to TouchPhase.
    if (kind == "touch")
        return e.size() == 5 && integer(1, -IntMax, IntMax) && integer(2, 0, 4) && number(3) && number(4);
    // Here the action comes before the pointer id, the reverse of "touch". Play casts the action,
    // 0 to 3, to PointerAction and switches on it.
    if (kind == "pointer")
        return e.size() == 5 && integer(1, 0, 3) && integer(2, -IntMax, IntMax) && number(3) && number(4);
    // Sides are whole pixels and at least 1, so neither the renderer nor the pointer canvas is
    // given an empty screen.
    if (kind == "screen")
        return e.size() == 3 && integer(1, 1, MaxScreenSide) && integer(2, 1, MaxScreenSide);
    if (kind == "pad")
        return e.size() == 5 && flag(1) && all(2, engine::GamepadAxisCount, FloatNumber) &&
               all(3, engine::GamepadButtonCount, [](const json& b) { return b.is_boolean(); }) && number(4);
    if (kind == "click" || kind == "down" || kind == "up")
        return e.size() == 2 && path(1);
    if (kind == "slider")
        return e.size() == 3 && path(1) && number(2);
    // An unknown kind makes Read refuse the whole file, rather than play a session with some of
    // its input left out.
    return false;
}

// Follows child indices down from a root: [2,0,1] is the second child of the first child of the
// third root. An index past the end gives null, which also ends the loop. The path must have
// passed WellFormed, and it is resolved against the hierarchy as it stands at the moment of the
// call.
engine::GameObject* AtPath(engine::World& world, const json& path) {
    const auto& roots = world.Roots();
    std::size_t i = path[0].get<std::size_t>();
    if (i >= roots.size())
        return nullptr;
    engine::GameObject* at = roots[i].get();
    for (std::size_t step = 1; step < path.size() && at; ++step) {
        i = path[step].get<std::size_t>();
        at = i < at->Children().size() ? at->Children()[i].get() : nullptr;
    }
    return at;
}

// Expects a value that FloatNumber has accepted, so the cast stays within float's range.
float Float(const json& value) {
    return static_cast<float>(value.get<double>());
}

} // namespace

// `out` is cleared first and filled as lines are read, so after a false return it may hold the
// part before the fault; use it only when true comes back.
bool SessionReplay::Read(const std::filesystem::path& file, SessionReplay& out, std::string& error) {
    out = SessionReplay();
    out.file_ = file.string();
    // Checked before opening: a FIFO would block the start, a link to a device never end.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A path that does not exist passes this check and the size check, and is reported by the
    // failed open below.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "--replay " + file.string() + ": not a regular file";
        return false;
    }
    // The trailing !ec reads the result of file_size, which runs just before it. On failure
    // file_size returns the largest uintmax_t, which would otherwise be reported as a file that is
    // too large.
    if (!ec && std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(file, ec) > MaxRecordingBytes && !ec) {
        error = "--replay " + file.string() + ": larger than the " + std::to_string(MaxRecordingBytes >> 20) +
                " MiB a recording may have";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "--replay " + file.string() + ": cannot read the recording";
        return false;
    }
    std::string text;
    int line = 0;
    bool ended = false;
    // Returns false so that a check can report and leave in one statement. `line` is captured by
    // reference, so the message names the line being read at that moment.
    auto fail = [&](const std::string& what) {
        error = file.string() + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    while (std::getline(in, text)) {
        ++line;
        // A newline that closes the last line gives getline nothing more, but a blank line after
        // it counts as content and is refused.
        if (ended)
            return fail("nothing may follow the last line");
        // The content files' reader: bounded nesting and sizes, no library exception.
        json value;
        std::string problem;
        // The parser sees one line at a time and cannot know its place in the file, so ColumnOf
        // keeps only the column and `fail` supplies the real line number.
        if (!engine::ParseJsonText(text, "line", value, problem))
            return fail("not a JSON object (" + ColumnOf(problem) + ")");
        if (!value.is_object())
            return fail("not a JSON object");
        if (line == 1) {
            const auto recording = value.find("recording");
            if (recording == value.end() || *recording != "ironshift session")
                return fail("not an ironshift session recording");
            // Only an equal version is accepted. When the key is absent, the message previews a
            // null value instead of throwing.
            if (!value.contains("version") || value["version"] != SessionRecorder::FormatVersion)
                return fail("recording format " + engine::JsonPreview(value.value("version", json())) +
                            ", this build reads " + std::to_string(SessionRecorder::FormatVersion));
            out.start_ = std::move(value);
            continue;
        }
        // Tested before the frame checks, so a line with "end" is never taken for a frame.
        if (value.contains("end")) {
            if (!value.contains("stateHash") || !value["stateHash"].is_string())
                return fail("the last line has no stateHash");
            out.endHash_ = value["stateHash"].get<std::string>();
            ended = true;
            continue;
        }
        // contains comes first because operator[] on a non-const object would insert a null for an
        // absent key. A frame time of exactly 0 is allowed.
        if (!value.contains("dt") || !FloatNumber(value["dt"]) || value["dt"].get<double>() < 0.0)
            return fail("\"dt\": expected a frame time of 0 or more seconds");
        // Events start as an empty array, so Play simply loops over nothing when the line has no
        // "in". The line number is kept for Play's problem messages.
        Frame frame{Float(value["dt"]), json::array(), line};
        if (value.contains("in")) {
            if (!value["in"].is_array())
                return fail("\"in\": expected a list of input events");
            // All events are checked before the list is moved into the frame, as a failure still
            // has to preview the offending one.
            for (const json& e : value["in"])
                if (!WellFormed(e))
                    return fail("input event " + engine::JsonPreview(e) + " is not one this build knows");
            frame.events = std::move(value["in"]);
        }
        out.frames_.push_back(std::move(frame));
    }
    if (line == 0)
        return fail("the file is empty");
    return true;
}

std::int64_t SessionReplay::Play(engine::World& world, const InputHooks& hooks,
                                 const std::function<bool()>& stop) {
    auto* input = world.GetSystem<engine::Input>();
    auto* ui = world.GetSystem<engine::UiSystem>();
    auto* render = world.GetSystem<engine::RenderSystem>();
    // The pointer state and the controller mapping serve the whole run: a press in one frame may
    // be released many frames later.
    engine::UiPointerInput pointers;
    GamepadMapping pad(world);
    // Pointer events need a screen size even when nothing renders, so 1280 x 720 stands in until a
    // "screen" event gives another.
    engine::Vector2 screen{static_cast<float>(render ? render->ScreenWidth() : 1280),
                           static_cast<float>(render ? render->ScreenHeight() : 720)};
    std::int64_t played = 0;
    for (const Frame& frame : frames_) {
        // Asked before the frame's input is handed on, so a stopped frame leaves no half-delivered
        // events and is not counted.
        if (stop && stop())
            break;
        for (const json& e : frame.events) {
            const std::string kind = e[0].get<std::string>();
            auto parted = [&](const std::string& why) {
                problems_.push_back(file_ + ":" + std::to_string(frame.line) + ": " + why);
            };
            if (kind == "key" && input) {
                input->QueueKey(e[1].get<std::string>(), e[2].get<bool>());
            } else if (kind == "mouse" && input) {
                input->QueueMouseMove({Float(e[1]), Float(e[2])});
            } else if (kind == "touch" && input) {
                input->QueueTouch(e[1].get<int>(), static_cast<engine::TouchPhase>(e[2].get<int>()),
                                  {Float(e[3]), Float(e[4])});
            } else if (kind == "pointer" && ui) {
                // Built from the size in force at this point of the event list, so a "screen"
                // event earlier in the same frame already counts.
                const auto canvas = engine::UiCanvas::ForScreen(screen.x, screen.y);
                const engine::Vector2 at{Float(e[3]), Float(e[4])};
                const int id = e[2].get<int>();
                switch (static_cast<engine::PointerAction>(e[1].get<int>())) {
                case engine::PointerAction::Down:
                    pointers.Down(world, *ui, canvas, id, at);
                    break;
                case engine::PointerAction::Move:
                    pointers.Move(world, *ui, canvas, id, at);
                    break;
                case engine::PointerAction::Up:
                    pointers.Up(world, *ui, canvas, id, at);
                    break;
                case engine::PointerAction::CancelAll:
                    pointers.CancelAll(*ui);
                    break;
                }
            } else if (kind == "screen") {
                // Tracked even without a renderer, since later pointer events are placed by it.
                screen = {static_cast<float>(e[1].get<int>()), static_cast<float>(e[2].get<int>())};
                if (render)
                    render->SetScreenSize(e[1].get<int>(), e[2].get<int>());
            } else if (kind == "pad") {
                engine::GamepadState state;
                state.connected = e[1].get<bool>();
                for (std::size_t i = 0; i < engine::GamepadAxisCount; ++i)
                    state.axes[i] = Float(e[2][i]);
                for (std::size_t i = 0; i < engine::GamepadButtonCount; ++i)
                    state.buttons[i] = e[3][i].get<bool>();
                // Uses the seconds recorded with the controller, not frame.seconds; the two are
                // separate values in the recording.
                pad.Apply(state, Float(e[4]));
            } else if (kind == "axis" && hooks.axis) {
                hooks.axis(e[1].get<std::string>(), Float(e[2]));
            } else if (kind == "button" && hooks.button) {
                hooks.button(e[1].get<std::string>(), e[2].get<bool>());
            } else if (kind == "click" || kind == "down" || kind == "up" || kind == "slider") {
                // Looked up only now, because earlier events or frames may have changed the
                // hierarchy.
                engine::GameObject* target = AtPath(world, e[1]);
                if (!target) {
                    parted(kind + " on an object that is not there (" + e[1].dump() + ")");
                    // Skips this event only; the rest of the frame's input and the frame itself
                    // still run.
                    continue;
                }
                if (kind == "click" && hooks.click)
                    hooks.click(*target);
                else if (kind == "down" && hooks.pointerDown)
                    hooks.pointerDown(*target);
                else if (kind == "up" && hooks.pointerUp)
                    hooks.pointerUp(*target);
                else if (kind == "slider" && hooks.slider)
                    hooks.slider(*target, Float(e[2]));
            }
        }
        // Must follow all of the frame's events, as the recorder writes a frame's line after the
        // input that belongs to it.
        world.Frame(frame.seconds);
        ++played;
    }
    return played;
}

} // namespace app
