#pragma once

#include "engine/core/TypeInfo.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text as content files are written: // and /* */ comments allowed, a key given
// twice in one object refused. On failure `error` is "<label>:<line>:<column>: <reason>".
bool ParseJsonText(std::string_view text, const std::string& label, Json& out, std::string& error);

// Reads a whole file; false with `error` naming it.
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string& error);

// Reads and parses a content file; `error` names the file (and line and column).
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

} // namespace engine
