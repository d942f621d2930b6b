/*
 * Turns script text into a list of commands without running or opening anything. Text is cut at
 * newlines, each line is split into tokens, and the first token picks the branch that checks the
 * remaining ones and fills one Command. Reads (`expect`, `wait until`, `print`) share the probe
 * parser, and values go through one JSON reader. A fault travels up as false plus a message with
 * no location; the whole-script entry point adds file and line and stops at the first one. Lines
 * share no state, so a command never depends on an earlier one.
 */
#include "app/ScriptParser.h"

#include "app/Comparison.h"
#include "app/FieldPath.h"
#include "engine/core/JsonText.h"
#include "engine/scene/JsonFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

// Built once and handed out by reference. ParseProbe scans it, but the list of short forms in its
// error text is typed by hand, so a new row needs that text extended too.
const std::vector<ShortForm>& ShortForms() {
    // The widget and sound fields scripts read most; each is also `field NAME TYPE FIELD`.
    static const std::vector<ShortForm> forms = {
        {"text", "Text", "text"},
        {"color", "Text", "color"},
        {"interactable", "Button", "interactable"},
        {"slider", "Slider", "value"},
        {"fill", "Image", "fillAmount"},
        {"playing", "AudioSource", "isPlaying"},
    };
    return forms;
}

namespace {

// Keeps whether the text was quoted because quoting changes meaning: `==` is an operator and
// `"=="` is a name or text, `5` is a number and `"5"` a string.
struct Token {
    std::string text;
    bool quoted = false; // written in double quotes
};

// Splits a line into tokens; `end` is where the comment (or the line) begins.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::size_t& end, std::string& error) {
    std::size_t i = 0;
    end = line.size();
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank, so lines ending in CR LF read the same as lines
        // ending in LF.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only where a token would start, so `#` opens a comment there and is plain text
        // inside quotes, brackets or a bare word: `a#b` is one token.
        if (c == '#') {
            end = i;
            return true;
        }
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // `\n` and `\t` become a newline and a tab; any other escaped character stands for
                // itself, which is how `\"` and `\\` get into a text. A backslash that ends the
                // line falls to the other branch, and the quote is then reported as unterminated.
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    token.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    token.text += d;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        } else if (c == '[' || c == '{') {
            // A JSON array or object may hold blanks: it is one token up to its matching bracket.
            int depth = 0;
            // Brackets inside a JSON string must not count, or `["]"]` would end at the inner
            // bracket.
            bool inString = false;
            const std::size_t begin = i;
            for (; i < line.size(); ++i) {
                const char d = line[i];
                if (inString) {
                    // Steps over the escaped character so that `\"` does not end the string. At
                    // the end of the line this can move `i` past the size, but the depth is then
                    // still above zero, so the function returns before `i` is used to cut the
                    // text.
                    if (d == '\\')
                        ++i;
                    else if (d == '"')
                        inString = false;
                } else if (d == '"') {
                    inString = true;
                } else if (d == '[' || d == '{') {
                    // Both bracket kinds share one depth, so `[1}` passes as a token here; whether
                    // it is proper JSON is left to ParseValue.
                    ++depth;
                } else if (d == ']' || d == '}') {
                    if (--depth == 0) {
                        ++i;
                        break;
                    }
                }
            }
            if (depth != 0) {
                error = std::string("unclosed ") + c;
                return false;
            }
            token.text = std::string(line.substr(begin, i - begin));
        } else {
            const std::size_t begin = i;
            // A bare word ends only at a blank, so quotes and brackets in its middle are ordinary
            // characters: `a"b` is one token of three characters.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            token.text = std::string(line.substr(begin, i - begin));
        }
        out.push_back(std::move(token));
    }
    return true;
}

// A quoted token never matches a keyword, which lets an object be called "until", "log" or
// "singleton" as long as the script quotes it.
bool IsWord(const Token& t, std::string_view word) {
    return !t.quoted && t.text == word;
}

bool ParseOp(const Token& t, CompareOp& op) {
    if (t.quoted)
        return false;
    static const std::pair<const char*, CompareOp> ops[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
        {"~=", CompareOp::Approx},
    };
    // The whole token is compared, so `<` cannot shadow `<=` and the order of the table does not
    // matter. `op` is written only on a match.
    for (const auto& [text, value] : ops)
        if (t.text == text) {
            op = value;
            return true;
        }
    return false;
}

bool ParseNumber(const Token& t, double& out) {
    if (t.quoted || t.text.empty())
        return false;
    // The number must fill the whole token, so `1.5s` is refused. The finite check turns away
    // `inf`, `nan` and overflow such as `1e999`. `out` is overwritten even when the result is
    // false.
    char* end = nullptr;
    out = std::strtod(t.text.c_str(), &end);
    return end == t.text.c_str() + t.text.size() && std::isfinite(out);
}

bool ParseCount(const Token& t, std::int64_t& out) {
    if (t.quoted || t.text.empty())
        return false;
    // Takes whole numbers only: `1.5` stops at the dot and fails the end check, a number too large
    // for 64 bits comes back as an error code, and `-1` parses but fails the last test.
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), out);
    return ec == std::errc() && end == t.text.data() + t.text.size() && out >= 0;
}

// A value: a quoted text, or JSON (numbers, true, false, null, arrays, objects).
bool ParseValue(const Token& t, Json& out, std::string& error) {
    // Quoted text becomes a JSON string without being parsed, so `"true"` stays text while `true`
    // is a boolean.
    if (t.quoted) {
        out = t.text;
        return true;
    }
    // The content files' reader: bounded depth and sizes, numbers within the double range.
    std::string problem;
    if (!engine::ParseJsonText(t.text, "value", out, problem)) {
        // Depends on the reader's own wording: a message holding this phrase is replaced by a list
        // of what a value may be, and another one keeps its position. The label "value" passed
        // above is what gets cut off the front, so the two must change together.
        const bool syntax = problem.find(": bad JSON: ") != std::string::npos;
        // Otherwise a limit, "value:1:129: nested more than ...": say where in the value.
        error =
            "bad value '" + engine::Shortened(t.text) + "': " +
            (syntax ? std::string("expected a number, true, false, null, [...], {...} or a \"quoted text\"")
                    : "at " + problem.substr(std::string("value:").size()));
        return false;
    }
    return true;
}

// Parses the path only to report a bad one with its script line; the parsed form is dropped and
// the command keeps the text.
bool ParsePath(const std::string& text, std::string& error) {
    FieldPath path;
    return FieldPath::Parse(text, path, error);
}

// Reads a probe from `args`; false with `error` when the words do not name one.
bool ParseProbe(const std::vector<Token>& args, Probe& probe, std::string& error) {
    // `args` holds just the words that name what to read: those before the operator for an
    // expectation, all of them for `print`.
    if (args.empty()) {
        error = "expected what to read (scene, object, active, position, field, singleton, ...)";
        return false;
    }
    const Token& head = args[0];
    const std::size_t rest = args.size() - 1;
    // Compares the number of words after the head with what the form needs, and makes the usage
    // text the error.
    auto arity = [&](std::size_t n, const char* usage) {
        if (rest != n) {
            error = std::string("expected ") + usage;
            return false;
        }
        return true;
    };
    if (head.quoted) {
        error = "expected what to read, got the text \"" + head.text + "\"";
        return false;
    }
    const std::string& w = head.text;
    struct Clock {
        const char* word;
        ProbeKind kind;
    };
    static const Clock clocks[] = {{"scene", ProbeKind::Scene},
                                   {"time", ProbeKind::Time},
                                   {"unscaledtime", ProbeKind::UnscaledTime},
                                   {"timescale", ProbeKind::TimeScale},
                                   {"frame", ProbeKind::FrameCount},
                                   {"overlaps", ProbeKind::Overlaps}};
    for (const auto& clock : clocks)
        if (w == clock.word) {
            probe.kind = clock.kind;
            // The temporary string behind c_str() lives until the whole return expression is done,
            // and arity copies it into `error` before that.
            return arity(0, (std::string(clock.word) + " with nothing after it").c_str());
        }
    if (w == "object" || w == "active" || w == "position") {
        probe.kind = w == "object"   ? ProbeKind::Object
                     : w == "active" ? ProbeKind::Active
                                     : ProbeKind::Position;
        if (!arity(1, (w + " NAME").c_str()))
            return false;
        probe.object = args[1].text;
        return true;
    }
    if (w == "field") {
        // The word count tells the two forms apart. With two words, `field Slider value`, no
        // object is named and probe.object is left untouched.
        if (rest == 3) {
            probe.object = args[1].text;
            probe.component = args[2].text;
            probe.path = args[3].text;
        } else if (rest == 2) {
            probe.component = args[1].text;
            probe.path = args[2].text;
        } else {
            error = "expected field OBJECT COMPONENT FIELD, or field COMPONENT FIELD";
            return false;
        }
        probe.kind = ProbeKind::Field;
        return ParsePath(probe.path, error);
    }
    if (w == "texture") {
        if (!arity(1, "texture MATERIAL"))
            return false;
        probe.kind = ProbeKind::Texture;
        probe.object = args[1].text;
        return true;
    }
    if (w == "singleton") {
        if (!arity(2, "singleton NAME FIELD"))
            return false;
        probe.kind = ProbeKind::Singleton;
        probe.component = args[1].text;
        probe.path = args[2].text;
        return ParsePath(probe.path, error);
    }
    // Tried after the built-in words, so a short form spelled like one of them would never be
    // reached. `text Timer` gives the same probe as `field Timer Text text`; the path comes from
    // the table and is not checked.
    for (const auto& form : ShortForms())
        if (w == form.word) {
            if (!arity(1, (w + " NAME").c_str()))
                return false;
            probe.kind = ProbeKind::Field;
            probe.object = args[1].text;
            probe.component = form.component;
            probe.path = form.field;
            return true;
        }
    error =
        "cannot read '" + w +
        "': expected scene, object, active, position, field, singleton, texture, time, "
        "unscaledtime, timescale, frame, or a short form (text, color, interactable, slider, fill, playing)";
    return false;
}

bool ParseExpect(const std::vector<Token>& args, Command& cmd, std::string& error) {
    cmd.kind = CommandKind::Expect;
    // Log checks are stored as a comparison with null: `log` as "not null", `nolog` as "equal to
    // null". The text looked for travels in probe.path.
    if (args.size() == 2 && (IsWord(args[0], "log") || IsWord(args[0], "nolog"))) {
        cmd.probe.kind = ProbeKind::Log;
        cmd.probe.path = args[1].text;
        cmd.op = IsWord(args[0], "log") ? CompareOp::NotEqual : CompareOp::Equal;
        cmd.value = nullptr;
        return true;
    }
    // Catches a wrong number of words here; ParseProbe does not know `log` and would answer with a
    // misleading message.
    if (!args.empty() && (IsWord(args[0], "log") || IsWord(args[0], "nolog"))) {
        error = "expected " + args[0].text + " \"TEXT\"";
        return false;
    }
    // Shorthand for a comparison with a boolean: `object Door missing` is stored as Object, Equal,
    // false. The longer `object Door == false` has four words and takes the general route below.
    if (args.size() == 3 && IsWord(args[0], "object")) {
        if (!IsWord(args[2], "exists") && !IsWord(args[2], "missing")) {
            error = "expected object NAME exists, or object NAME missing";
            return false;
        }
        cmd.probe.kind = ProbeKind::Object;
        cmd.probe.object = args[1].text;
        cmd.op = CompareOp::Equal;
        cmd.value = IsWord(args[2], "exists");
        return true;
    }
    std::size_t opAt = 0;
    // The first unquoted operator splits the line, so a name that looks like an operator has to be
    // quoted. Words before it name the probe, words after it are the value and perhaps a
    // tolerance.
    while (opAt < args.size() && !ParseOp(args[opAt], cmd.op))
        ++opAt;
    if (opAt == args.size()) {
        error = "expected a comparison (==, !=, <, <=, >, >=, ~=)";
        return false;
    }
    if (!ParseProbe(std::vector<Token>(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(opAt)),
                    cmd.probe, error))
        return false;
    const std::size_t after = args.size() - opAt - 1;
    if (after == 0) {
        error = std::string("expected a value after ") + ToString(cmd.op);
        return false;
    }
    if (!ParseValue(args[opAt + 1], cmd.value, error))
        return false;
    // Names the first surplus word. `== 1 0.1` complains about `0.1`, two places after the
    // operator; `~= 1 0.1 5` complains about `5`, three places after it.
    if (after > 2 || (after == 2 && cmd.op != CompareOp::Approx)) {
        const bool approx = cmd.op == CompareOp::Approx;
        error = "unexpected '" + args[opAt + (approx ? 3 : 2)].text + "' after the " +
                (approx ? "tolerance" : "value (only ~= takes a tolerance)");
        return false;
    }
    cmd.tolerance = DefaultTolerance;
    // The tolerance is parsed only when a second word is there; otherwise the default set above
    // stays.
    if (after == 2 && (!ParseNumber(args[opAt + 2], cmd.tolerance) || cmd.tolerance < 0.0)) {
        error = "bad tolerance '" + args[opAt + 2].text + "': expected a number of 0 or more";
        return false;
    }
    // An empty string from CheckExpected means that the operator and the value fit together.
    error = CheckExpected(cmd.op, cmd.value);
    if (!error.empty())
        return false;
    const ProbeKind k = cmd.probe.kind;
    if ((k == ProbeKind::Object || k == ProbeKind::Active) && !cmd.value.is_boolean()) {
        error = "expected true or false, got " + engine::JsonPreview(cmd.value);
        return false;
    }
    // A build index has to be a JSON integer, so `1.5` is refused.
    if (k == ProbeKind::Scene && !cmd.value.is_number_integer() && !cmd.value.is_string()) {
        error = "expected a build index or a scene name in quotes, got " + engine::JsonPreview(cmd.value);
        return false;
    }
    // Ordering operators stay open to build indexes, as in `scene > 1`, but not to names.
    if (k == ProbeKind::Scene && cmd.value.is_string() && cmd.op != CompareOp::Equal &&
        cmd.op != CompareOp::NotEqual) {
        error = "a scene name compares with == or != only";
        return false;
    }
    return true;
}

// wait until WHAT OP VALUE [TOLERANCE] [max SECONDS]: the condition is an expectation's.
bool ParseWaitUntil(const std::vector<Token>& args, Command& cmd, std::string& error) {
    // Skips the word `until`. The caller has checked that it is there; with no arguments this
    // range would be invalid.
    std::vector<Token> condition(args.begin() + 1, args.end());
    cmd.seconds = DefaultWaitUntilSeconds;
    // Looks for `max` only as the second word from the end and cuts both words off, so that
    // ParseExpect does not take them for a tolerance. In `time > 3 max 10` the condition left is
    // `time > 3` and the limit is 10 seconds.
    if (condition.size() >= 2 && IsWord(condition[condition.size() - 2], "max")) {
        if (!ParseNumber(condition.back(), cmd.seconds) || cmd.seconds < 0.0) {
            error = "bad number '" + condition.back().text + "' after max: expected seconds, 0 or more";
            return false;
        }
        condition.resize(condition.size() - 2);
    }
    if (condition.empty()) {
        error = "expected wait until WHAT OP VALUE [max SECONDS]";
        return false;
    }
    if (!ParseExpect(condition, cmd, error)) {
        error = "wait until: " + error;
        return false;
    }
    // Has to come after ParseExpect, which sets the kind to Expect. The seconds set earlier
    // survive because ParseExpect does not touch them.
    cmd.kind = CommandKind::WaitUntil;
    return true;
}

} // namespace

// Splits the line, then walks a chain of tests on the first word. Each branch sets the kind,
// checks the word count before indexing `args`, and reuses the general fields: `object` and
// `component` for targets, `member` for other names, `value` for JSON.
bool ScriptParser::ParseLine(std::string_view line, int lineNumber, Command& out, bool& isCommand,
                             std::string& error) {
    isCommand = false;
    std::vector<Token> tokens;
    std::size_t contentEnd = 0;
    if (!Tokenize(line, tokens, contentEnd, error))
        return false;
    if (tokens.empty())
        return true;
    // Clears what an earlier use may have left, since branches fill only the fields they need. On
    // a blank line `out` is not touched.
    out = Command();
    out.line = lineNumber;
    {
        // The line as written, for reports: up to the comment, without outer blanks.
        const std::string_view text = line.substr(0, contentEnd);
        // At least one token was found, so a non-blank character exists before the comment and
        // neither search can come back empty.
        const std::size_t first = text.find_first_not_of(" \t\r");
        const std::size_t last = text.find_last_not_of(" \t\r");
        out.source = std::string(text.substr(first, last - first + 1));
    }
    const Token& head = tokens[0];
    const std::vector<Token> args(tokens.begin() + 1, tokens.end());
    auto arity = [&](std::size_t n, const char* usage) {
        if (args.size() != n) {
            error = std::string("expected ") + usage;
            return false;
        }
        return true;
    };
    if (head.quoted) {
        error = "expected a command, got the text \"" + head.text + "\"";
        return false;
    }
    const std::string& w = head.text;
    // Set before the arguments are checked, so a known command with bad arguments returns false
    // with this still true; an unknown word sets it back at the end.
    isCommand = true;
    // Must come before the plain `wait`, which would take `until` for a bad number of seconds.
    if (w == "wait" && !args.empty() && IsWord(args[0], "until"))
        return ParseWaitUntil(args, out, error);
    if (w == "wait") {
        out.kind = CommandKind::Wait;
        if (!arity(1, "wait SECONDS"))
            return false;
        if (!ParseNumber(args[0], out.seconds) || out.seconds < 0.0) {
            error = "bad number '" + args[0].text + "': expected seconds, 0 or more";
            return false;
        }
        return true;
    }
    if (w == "frames") {
        out.kind = CommandKind::Frames;
        if (!arity(1, "frames N"))
            return false;
        if (!ParseCount(args[0], out.count)) {
            error = "bad number '" + args[0].text + "': expected a whole number of frames, 0 or more";
            return false;
        }
        return true;
    }
    if (w == "load") {
        out.kind = CommandKind::Load;
        if (!arity(1, "load INDEX, or load \"NAME\""))
            return false;
        std::int64_t index = 0;
        // ParseCount refuses quoted tokens, so `load 2` stores the number 2 and `load "2"` the
        // name "2".
        if (ParseCount(args[0], index))
            out.value = index;
        else
            out.value = args[0].text;
        return true;
    }
    if (w == "call") {
        out.kind = CommandKind::Call;
        if (args.size() < 3) {
            error = "expected call OBJECT COMPONENT OPERATION [ARG...]";
            return false;
        }
        out.object = args[0].text;
        out.component = args[1].text;
        out.member = args[2].text;
        // No argument: null; one: that value; several: the list the operation takes them as.
        out.value = nullptr;
        // `call A B Op [1, 2]` and `call A B Op 1 2` store the same array, so the command does not
        // tell one list argument from two single ones.
        if (args.size() == 4)
            return ParseValue(args[3], out.value, error);
        if (args.size() > 4) {
            out.value = Json::array();
            for (std::size_t i = 3; i < args.size(); ++i) {
                Json value;
                if (!ParseValue(args[i], value, error))
                    return false;
                out.value.push_back(std::move(value));
            }
        }
        return true;
    }
    if (w == "set") {
        out.kind = CommandKind::Set;
        std::size_t at = 0;
        // Comes before the other four-word form, which would take `singleton` for an object name.
        // Quoting the word picks the object form.
        if (args.size() == 4 && IsWord(args[0], "singleton")) {
            out.singleton = true;
            out.component = args[1].text;
            at = 2;
        } else if (args.size() == 4) {
            out.object = args[0].text;
            out.component = args[1].text;
            at = 2;
        } else if (args.size() == 3) {
            out.component = args[0].text;
            at = 1;
        } else {
            error = "expected set OBJECT COMPONENT FIELD VALUE, set COMPONENT FIELD VALUE, or set singleton "
                    "NAME FIELD VALUE";
            return false;
        }
        // `at` is the index of the field and the value follows it. In the three-word form no
        // object is named and `object` stays as a new Command has it.
        out.member = args[at].text;
        return ParsePath(out.member, error) && ParseValue(args[at + 1], out.value, error);
    }
    if (w == "click") {
        out.kind = CommandKind::Click;
        if (!arity(1, "click NAME"))
            return false;
        out.object = args[0].text;
        return true;
    }
    if (w == "slider") {
        out.kind = CommandKind::Slider;
        if (!arity(2, "slider NAME VALUE"))
            return false;
        out.object = args[0].text;
        double v = 0;
        if (!ParseNumber(args[1], v)) {
            error = "bad number '" + args[1].text + "': expected the slider's value";
            return false;
        }
        out.value = v;
        return true;
    }
    if (w == "pointer" || w == "key") {
        const bool down = args.size() == 2 && IsWord(args[0], "down");
        const bool up = args.size() == 2 && IsWord(args[0], "up");
        if (!down && !up) {
            error = "expected " + w + " down " + (w == "key" ? "KEY" : "NAME") + ", or " + w + " up " +
                    (w == "key" ? "KEY" : "NAME");
            return false;
        }
        // A pointer command names its target in `object`, a key command its key in `member`; the
        // command's consumer must read the matching one.
        if (w == "pointer") {
            out.kind = down ? CommandKind::PointerDown : CommandKind::PointerUp;
            out.object = args[1].text;
        } else {
            out.kind = down ? CommandKind::KeyDown : CommandKind::KeyUp;
            out.member = args[1].text;
        }
        return true;
    }
    if (w == "button") {
        const bool down = args.size() == 2 && IsWord(args[0], "down");
        if (!down && !(args.size() == 2 && IsWord(args[0], "up"))) {
            error = "expected button down NAME, or button up NAME";
            return false;
        }
        out.kind = down ? CommandKind::ButtonDown : CommandKind::ButtonUp;
        out.member = args[1].text;
        return true;
    }
    if (w == "axis") {
        out.kind = CommandKind::Axis;
        if (!arity(2, "axis NAME VALUE"))
            return false;
        out.member = args[0].text;
        double v = 0;
        if (!ParseNumber(args[1], v) || v < -1.0 || v > 1.0) {
            error = "bad number '" + args[1].text + "': expected an axis value from -1 to 1";
            return false;
        }
        out.value = v;
        return true;
    }
    if (w == "touch") {
        out.kind = CommandKind::Touch;
        // Stays false on an empty list, and the test below looks at it first, so `args[0]` is not
        // read when nothing follows `touch`.
        const bool phased =
            !args.empty() && (IsWord(args[0], "down") || IsWord(args[0], "move") || IsWord(args[0], "up"));
        // Down and move say where; up may (else the finger lifts where it was).
        if (!phased || args.size() < 2 || args.size() > 3 || (!IsWord(args[0], "up") && args.size() != 3)) {
            error =
                "expected touch down FINGER [x, y], touch move FINGER [x, y], or touch up FINGER [[x, y]]";
            return false;
        }
        out.member = args[0].text;
        if (!ParseCount(args[1], out.count) || out.count > 9) {
            error = "bad number '" + args[1].text + "': expected a finger from 0 to 9";
            return false;
        }
        // Null marks a touch without a position, which the check above lets through only for `up`.
        out.value = nullptr;
        if (args.size() == 3) {
            Json at;
            if (!ParseValue(args[2], at, error))
                return false;
            if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
                error = "expected a screen position [x, y] in pixels, got " + engine::JsonPreview(at);
                return false;
            }
            out.value = at;
        }
        return true;
    }
    if (w == "teleport") {
        out.kind = CommandKind::Teleport;
        if (args.size() != 4) {
            error = "expected teleport OBJECT X Y Z";
            return false;
        }
        out.object = args[0].text;
        // The three coordinates are gathered into one array: `teleport Box 1 2 3` stores [1,2,3].
        out.value = Json::array();
        for (std::size_t i = 1; i < 4; ++i) {
            Json n;
            if (!ParseValue(args[i], n, error))
                return false;
            if (!n.is_number()) {
                error = "teleport: expected a number for the position, got " + engine::JsonPreview(n);
                return false;
            }
            out.value.push_back(n);
        }
        return true;
    }
    if (w == "mouse") {
        out.kind = CommandKind::MouseMove;
        if (args.size() != 2 || !IsWord(args[0], "move")) {
            error = "expected mouse move [dx, dy]";
            return false;
        }
        if (!ParseValue(args[1], out.value, error))
            return false;
        if (!out.value.is_array() || out.value.size() != 2 || !out.value[0].is_number() ||
            !out.value[1].is_number()) {
            error = "expected a movement [dx, dy] in pixels, got " + engine::JsonPreview(out.value);
            return false;
        }
        return true;
    }
    if (w == "echo") {
        out.kind = CommandKind::Echo;
        // Words are joined by a single space, so runs of blanks survive only inside quotes: `a
        // "b  c"` becomes `a b  c`. No words give an empty text.
        for (std::size_t i = 0; i < args.size(); ++i)
            out.member += (i ? " " : "") + args[i].text;
        return true;
    }
    if (w == "print") {
        out.kind = CommandKind::Print;
        // ParseProbe would refuse `log` anyway; this points to the command that can read it.
        if (!args.empty() && (IsWord(args[0], "log") || IsWord(args[0], "nolog"))) {
            error = "print cannot read the log; use expect log \"TEXT\"";
            return false;
        }
        return ParseProbe(args, out.probe, error);
    }
    if (w == "expect")
        return ParseExpect(args, out, error);
    if (w == "play") {
        out.kind = CommandKind::Play;
        if (!arity(1, "play FILE"))
            return false;
        // Only the name is kept here, exactly as written; no file is looked up.
        out.member = args[0].text;
        if (out.member.empty()) {
            error = "play: expected a file name";
            return false;
        }
        return true;
    }
    if (w == "screenshot") {
        out.kind = CommandKind::Screenshot;
        if (!arity(1, "screenshot FILE.png"))
            return false;
        out.member = args[0].text;
        // The length test asks for at least one character before the ending, so `.png` alone is
        // refused, and keeps the subtraction from wrapping on short names. The match is
        // case-sensitive.
        if (out.member.size() < 5 || out.member.substr(out.member.size() - 4) != ".png") {
            error = "screenshot: expected a file name ending in .png, got '" + out.member + "'";
            return false;
        }
        return true;
    }
    isCommand = false;
    error = "unknown command '" + w +
            "' (expected wait, frames, load, call, set, click, slider, pointer, key, "
            "button, axis, touch, mouse, teleport, echo, print, expect, screenshot or play)";
    return false;
}

std::optional<ScriptError> ScriptParser::Parse(std::string_view text, std::string file, Script& out) {
    // Starts from an empty script. After a fault, `out` still holds the commands read before it,
    // so callers should go by the result.
    out = Script();
    out.file = file;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        Command cmd;
        bool isCommand = false;
        std::string error;
        const std::string_view line = text.substr(pos, end - pos);
        // Checked before parsing because the line's text goes into JSON values and messages. The
        // quoted excerpt is passed through ValidUtf8, as it holds the bad bytes.
        if (!engine::IsValidUtf8(line))
            return ScriptError{file, lineNumber,
                               "the line is not valid UTF-8 text: " +
                                   engine::ValidUtf8(engine::Shortened(line))};
        if (line.size() > MaxLineBytes)
            return ScriptError{file, lineNumber,
                               "the line is longer than " + std::to_string(MaxLineBytes) + " bytes"};
        if (!ParseLine(text.substr(pos, end - pos), lineNumber, cmd, isCommand, error))
            return ScriptError{file, lineNumber, engine::ValidUtf8(error)};
        if (isCommand) {
            // ParseLine knows only the line number, so the file name is added here.
            cmd.file = file;
            out.commands.push_back(std::move(cmd));
        }
        pos = end + 1;
    }
    return std::nullopt;
}

} // namespace app
