#pragma once

#include "app/Script.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A short expect/print form that reads one fixed field of a widget or sound component:
// `expect text Timer == "00:19"` reads Timer's Text.text.
struct ShortForm {
    const char* word;
    const char* component;
    const char* field;
};
const std::vector<ShortForm>& ShortForms();

// Reads scenario scripts: one command per line, `#` starts a comment, double quotes hold
// names with spaces, values are JSON. docs/scenarios.md describes the language.
class ScriptParser {
public:
    // A script line is a command, never a data file; longer lines are refused by number.
    static constexpr std::size_t MaxLineBytes = 1u << 16;

    // The whole script, or the first fault with its line.
    static std::optional<ScriptError> Parse(std::string_view text, std::string file, Script& out);
    // One line; false with `error` (without file and line) when it is not a command. A blank
    // or comment line gives true and leaves `isCommand` false.
    static bool ParseLine(std::string_view line, int lineNumber, Command& out, bool& isCommand,
                          std::string& error);
};

} // namespace app
