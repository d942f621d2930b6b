#include "app/ScriptFile.h"

#include "app/ScriptParser.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {

bool ReadText(const std::string& file, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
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
    return ReadInto(file, 0, out.commands);
}

std::optional<ScriptError> ScriptFile::ReadInto(const std::string& file, int depth,
                                                std::vector<Command>& out) {
    if (depth > MaxDepth)
        return ScriptError{file, 0,
                           "plays nested more than " + std::to_string(MaxDepth) +
                               " deep (does a script play itself?)"};
    std::string text;
    if (!ReadText(file, text))
        return ScriptError{file, 0, "cannot read the script"};
    Script script;
    if (auto fault = ScriptParser::Parse(text, file, script))
        return fault;
    for (Command& cmd : script.commands) {
        if (cmd.kind != CommandKind::Play) {
            out.push_back(std::move(cmd));
            continue;
        }
        const std::string played = Resolve(file, cmd.member);
        if (auto fault = ReadInto(played, depth + 1, out)) {
            if (fault->line == 0)
                return ScriptError{file, cmd.line, "play " + played + ": " + fault->message};
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace app
