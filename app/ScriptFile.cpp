#include "app/ScriptFile.h"

#include "app/ScriptParser.h"
#include "engine/scene/JsonFile.h"

#include <filesystem>

namespace app {

namespace {

// The script's text, or why it cannot be had: a FIFO, a device or a huge file is refused
// before it is read, as the content files are.
bool ReadText(const std::string& file, std::string& text, std::string& why) {
    if (engine::ReadTextFile(file, text, why))
        return true;
    // "<file>: <why>" -> "<why>"
    if (why.rfind(file + ": ", 0) == 0)
        why.erase(0, file.size() + 2);
    return false;
}

// Where `play NAME` in `script` points: NAME itself when absolute, else beside the script.
std::string Resolve(const std::string& script, const std::string& name) {
    const std::filesystem::path target(name);
    if (target.is_absolute())
        return target.lexically_normal().string();
    return (std::filesystem::path(script).parent_path() / target).lexically_normal().string();
}

} // namespace

std::optional<ScriptError> ScriptFile::Read(const std::string& file, Script& out) {
    out = Script();
    out.file = file;
    int reads = 0;
    return ReadInto(file, 0, reads, out.commands);
}

std::optional<ScriptError> ScriptFile::ReadInto(const std::string& file, int depth, int& reads,
                                                std::vector<Command>& out) {
    if (depth > MaxDepth)
        return ScriptError{file, 0,
                           "plays nested more than " + std::to_string(MaxDepth) +
                               " deep (does a script play itself?)"};
    // Plays that fan out (each line of a script playing one that does the same) would read
    // without end well within the depth.
    if (++reads > MaxReads)
        return ScriptError{file, 0, "more than " + std::to_string(MaxReads) + " scripts played in all"};
    std::string text;
    std::string why;
    if (!ReadText(file, text, why))
        return ScriptError{file, 0,
                           why == "cannot open the file" ? "cannot read the script"
                                                         : "cannot read the script (" + why + ")"};
    Script script;
    if (auto fault = ScriptParser::Parse(text, file, script))
        return fault;
    for (Command& cmd : script.commands) {
        if (cmd.kind != CommandKind::Play) {
            out.push_back(std::move(cmd));
            if (out.size() > MaxCommands)
                return ScriptError{file, cmd.line,
                                   "more than " + std::to_string(MaxCommands) +
                                       " commands with the plays in place"};
            continue;
        }
        const std::string played = Resolve(file, cmd.member);
        if (auto fault = ReadInto(played, depth + 1, reads, out)) {
            if (fault->line == 0)
                return ScriptError{file, cmd.line, "play " + played + ": " + fault->message};
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace app
