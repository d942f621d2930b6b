#pragma once

#include "app/Script.h"

#include <optional>
#include <string>

namespace app {

// Reads a scenario script from disk and puts every `play FILE` in it in place: the played
// file's commands, read the same way (its path relative to the script that plays it).
class ScriptFile {
public:
    // How deep plays may nest; deeper is a fault (most likely a script that plays itself).
    static constexpr int MaxDepth = 8;

    // The whole script with its plays in place, or the first fault naming the file and line:
    // for a played file that cannot be read, the line of its play; for the script itself, line 0.
    static std::optional<ScriptError> Read(const std::string& file, Script& out);

private:
    static std::optional<ScriptError> ReadInto(const std::string& file, int depth, std::vector<Command>& out);
};

} // namespace app
