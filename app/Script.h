#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

using Json = nlohmann::json;

// How an expectation compares the value it reads with the one the script gives.
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Approx };

// What an expectation or a print reads from the running game.
enum class ProbeKind {
    Scene,        // the active scene: index, or name when compared with a text
    Object,       // whether an object of that name exists (true/false)
    Active,       // whether the object is active in the hierarchy
    Position,     // the object's world position [x, y, z]
    Field,        // a reflected field of a component (object may be empty: the scene's only one)
    Singleton,    // a reflected field of a process-wide singleton
    Log,          // the first log line containing the text, or null
    Time,         // scaled game time, seconds
    UnscaledTime, // real time since the start, seconds
    TimeScale,    // the time scale of the current frame
    FrameCount,   // frames begun so far
    Texture,      // the name of the main texture of the shared material named `object`, or null
    Overlaps,     // the pairs of shown labels that overlap, at each screen size the game is checked on
};

struct Probe {
    ProbeKind kind = ProbeKind::Scene;
    std::string object;    // object name (Object, Active, Position, Field); empty Field: the scene's only one
    std::string component; // component type (Field), singleton name (Singleton)
    std::string path;      // field path (Field, Singleton), log text (Log)
};

enum class CommandKind {
    Wait,        // run frames for `seconds` of unscaled time
    Frames,      // run `count` frames
    Load,        // request a scene load by index or name (`value`)
    Call,        // call an operation of a component
    Set,         // write a reflected field
    Click,       // click a button
    Slider,      // move a slider to `value`
    PointerDown, // press on a widget
    PointerUp,   // release on a widget
    KeyDown,     // hold a key (`member`)
    KeyUp,
    Axis,       // hold a virtual axis (`member`) at `value`; 0 lets go
    ButtonDown, // hold a virtual button (`member`)
    ButtonUp,
    Touch,     // finger `count`: phase `member` (down, move, up) at `value` [x, y] (null: where it was)
    MouseMove, // move the mouse by `value` [dx, dy] pixels
    Teleport,  // put `object` at the world position `value` [x, y, z]
    Echo,      // print `text`
    Print,     // print what `probe` reads
    Expect,    // compare what `probe` reads with `value`
    // Save the last frame drawn as a PNG; `member` is the file.
    Screenshot,
    // Run frames until `probe` compared with `value` holds, at most `seconds` of unscaled time.
    WaitUntil,
    // Play the script `member` (relative to this one) here; ScriptFile puts its commands in.
    Play,
};

// One command of a scenario script, as parsed.
struct Command {
    CommandKind kind = CommandKind::Frames;
    int line = 0;           // 1-based line in `file`
    std::string file;       // the script file the command was read from (an included one's)
    std::string source;     // the line as written, without comment and outer blanks
    double seconds = 0.0;   // Wait; WaitUntil: the most unscaled seconds to wait
    std::int64_t count = 0; // Frames; Touch: finger id
    std::string object;     // Call, Set, Click, Slider, Pointer*, Teleport: object name
    std::string component;  // Call, Set: component type, or singleton name when `singleton`
    std::string
        member; // Call: operation; Set: field path; Key*, Axis, Button*: name; Touch: phase; Echo: text
    bool singleton = false; // Set: the target is a process-wide singleton
    Json value;             // Call: argument (null: none); Set, Slider, Load, Expect, WaitUntil: the value
    Probe probe;            // Print, Expect, WaitUntil
    CompareOp op = CompareOp::Equal;
    double tolerance = 0.0; // Expect and WaitUntil with Approx
};

struct Script {
    std::string file; // as given, for messages
    std::vector<Command> commands;
};

// A fault in the script itself: names the file and line.
struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;

    std::string What() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// The tolerance `~=` uses when the script gives none.
inline constexpr double DefaultTolerance = 0.001;
// How long `wait until` waits when the script gives no `max`, unscaled seconds.
inline constexpr double DefaultWaitUntilSeconds = 30.0;

const char* ToString(CompareOp op);

} // namespace app
