// Fuzzes the scenario script parser: any text gives a script or one fault naming its line,
// in valid UTF-8, and nothing escapes.
#include "app/ScriptParser.h"
#include "engine/core/JsonText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    if (auto fault = app::ScriptParser::Parse(text, "fuzz.txt", script)) {
        const std::string what = fault->What();
        if (what.rfind("fuzz.txt:", 0) != 0 || !engine::IsValidUtf8(what)) {
            std::fprintf(stderr, "fuzz: a script fault without its place or not UTF-8: %s\n",
                         engine::ValidUtf8(what).c_str());
            std::abort();
        }
        return 0;
    }
    // Every value parsed can be shown in a report.
    for (const auto& command : script.commands)
        (void)command.value.dump();
    return 0;
}
