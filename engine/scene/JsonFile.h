#pragma once

#include "engine/core/TypeInfo.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// What a content file may hold at most. Far above anything a level designer writes; they
// keep a broken or hostile file from exhausting the stack, the memory or the time.
struct JsonLimits {
    static constexpr std::size_t MaxFileBytes = 32u << 20; // one content file
    static constexpr std::size_t MaxDepth = 128;           // arrays and objects inside each other
    static constexpr std::size_t MaxTextBytes = 1u << 16;  // one string or key
    static constexpr std::size_t MaxItems = 100000;        // entries of one array or object
};

// Parses JSON text as content files are written: // and /* */ comments allowed, a key given
// twice in one object refused, JsonLimits kept, numbers within the double range, strings
// valid UTF-8. Never throws; on failure `error` is "<label>:<line>:<column>: <reason>".
bool ParseJsonText(std::string_view text, const std::string& label, Json& out, std::string& error);

// Reads a whole regular file of at most JsonLimits::MaxFileBytes; false with `error` naming it.
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string& error);

// Reads and parses a content file; `error` names the file (and line and column).
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

} // namespace engine
