#include "engine/scene/JsonFile.h"

#include "engine/scene/ErrorList.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace engine {

namespace {
// Line and column (both from 1) of byte `offset` of `text`.
std::string Where(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The reader's own reason, without its "[json.exception...] parse error at ...: " preamble.
std::string Reason(const std::string& what) {
    const auto column = what.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}
} // namespace

bool ParseJsonText(std::string_view text, const std::string& label, Json& out, std::string& error) {
    // The reader keeps the last of two equal keys; a designer's typo would vanish silently.
    std::vector<std::set<std::string>> keys;
    std::string duplicate;
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            keys.emplace_back();
            break;
        case Json::parse_event_t::object_end:
            if (!keys.empty())
                keys.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second && duplicate.empty())
                duplicate = parsed.get<std::string>();
            break;
        default:
            break;
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), watch, true, true);
    } catch (const Json::parse_error& e) {
        // `byte` counts from 1 and points at the character that could not be read.
        const std::size_t offset = e.byte > 0 ? static_cast<std::size_t>(e.byte - 1) : 0;
        error = label + ":" + Where(text, offset) + ": bad JSON: " + Reason(e.what());
        return false;
    }
    if (!duplicate.empty()) {
        error = label + ": the key " + Quote(duplicate) + " is given twice in one object";
        return false;
    }
    return true;
}

bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string text;
    return ReadTextFile(file, text, error) && ParseJsonText(text, file.string(), out, error);
}

} // namespace engine
