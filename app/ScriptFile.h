#pragma once

#include "app/Script.h"

#include <cstddef>
#include <optional>
#include <string>

namespace app {

// Reads a scenario script from disk and puts every `play FILE` in it in place: the played
// file's commands, read the same way (its path relative to the script that plays it).
class ScriptFile {
public:
    // How deep plays may nest; deeper is a fault (most likely a script that plays itself).
    static constexpr int MaxDepth = 8;
    // Script files read in all, the script itself and every play; more is a fault.
    static constexpr int MaxReads = 1000;
    // Commands of the whole script with its plays in place; more is a fault.
    static constexpr std::size_t MaxCommands = 1000000;

    // The whole script with its plays in place, or the first fault naming the file and line:
    // for a played file that cannot be read, the line of its play; for the script itself, line 0.
    static std::optional<ScriptError> Read(const std::string& file, Script& out);

private:
    static std::optional<ScriptError> ReadInto(const std::string& file, int depth, int& reads,
                                               std::vector<Command>& out);
};

} // namespace app
