/*
 * Reads the build's scene list from JSON and hands it back as a vector whose position is the build
 * index. Load reads the text, parses it, checks the outer shape, then checks the entries one at a
 * time, storing each at the slot its index names. The first fault ends the load with one line in
 * `error`. By then `out` may hold some filled and some blank entries, so it is usable only after a
 * true return.
 */
#include "app/BuildTable.h"

#include "engine/core/JsonText.h"
#include "engine/scene/JsonFile.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <set>

namespace app {

bool BuildTable::Load(const std::filesystem::path& file, std::vector<engine::SceneEntry>& out,
                      std::string& error) {
    out.clear();
    const std::string where = file.string();
    std::string text;
    if (!engine::ReadTextFile(file, text, error)) {
        // The reader's message is taken to start with the path and two more characters, which are
        // cut off so the path is not printed twice. The min keeps substr from throwing when the
        // message is shorter than that.
        const std::string reason = error.substr(std::min(error.size(), where.size() + 2));
        error = where + ": cannot read the build table" +
                (reason == "cannot open the file" ? "" : " (" + reason + ")");
        return false;
    }
    nlohmann::json doc;
    // With `where` "a.json", "a.json:3:7: bad JSON: why" has the marker at 10, so 3 characters
    // from 7 give "3:7"; the marker itself is 12 long.
    if (!engine::ParseJsonText(text, where, doc, error)) {
        // "<file>:<line>:<column>: bad JSON: <why>" -> "<file>: not valid JSON at <line>:<column>: <why>"
        if (auto bad = error.find(": bad JSON: "); bad != std::string::npos && bad > where.size())
            error = where + ": not valid JSON at " + error.substr(where.size() + 1, bad - where.size() - 1) +
                    ": " + error.substr(bad + 12);
        return false;
    }
    // An empty list is refused here, which also keeps `scenes.size() - 1` in the range message
    // below from wrapping.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty()) {
        error = where + ": expected {\"scenes\": [{\"index\", \"name\", \"file\"}, ...]}";
        return false;
    }
    std::set<std::string> names;
    const auto& scenes = doc["scenes"];
    // Sized up front because entries may come in any order: 2, 0, 1 is fine. With n entries, all
    // in range and none repeated, every slot ends up filled, so gaps need no check of their own.
    out.resize(scenes.size());
    std::vector<bool> seen(scenes.size(), false);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& e = scenes[i];
        const std::string at = where + ": scenes[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            error = at + ": expected an object with index, name and file";
            return false;
        }
        // Runs before the required keys are checked, so a misspelt "nmae" is reported by name and
        // not as a missing name.
        for (const auto& [key, value] : e.items())
            if (key != "index" && key != "name" && key != "file") {
                error = at + ": unknown key '" + engine::Shortened(key) + "' (expected index, name, file)";
                return false;
            }
        if (!e.contains("index") || !e["index"].is_number_integer()) {
            error = at + ": index: expected a whole number";
            return false;
        }
        // Read signed, an index above the signed range would wrap to a negative one.
        const bool wraps = e["index"].is_number_unsigned() &&
                           e["index"].get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX);
        const long long index = wraps ? LLONG_MAX : e["index"].get<long long>();
        if (index < 0 || index >= static_cast<long long>(scenes.size())) {
            // Quotes the JSON value, since `index` may have been clamped above.
            error = at + ": index: " + engine::JsonPreview(e["index"]) + " is outside 0.." +
                    std::to_string(scenes.size() - 1) + " (indices run from 0 without gaps)";
            return false;
        }
        if (seen[static_cast<std::size_t>(index)]) {
            error = at + ": index: " + std::to_string(index) + " is given twice";
            return false;
        }
        seen[static_cast<std::size_t>(index)] = true;
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
            error = at + ": name: expected a scene name";
            return false;
        }
        const std::string name = e["name"].get<std::string>();
        if (!names.insert(name).second) {
            error = at + ": name: " + engine::QuoteText(name) + " is given twice";
            return false;
        }
        if (!e.contains("file") || !e["file"].is_string() || e["file"].get<std::string>().empty()) {
            error = at + ": file: expected a scene file name";
            return false;
        }
        engine::SceneEntry& entry = out[static_cast<std::size_t>(index)];
        entry.buildIndex = static_cast<int>(index);
        entry.name = name;
        // An absolute path in "file" replaces the table's folder, as path's `/` does.
        entry.file = file.parent_path() / e["file"].get<std::string>();
    }
    return true;
}

} // namespace app
