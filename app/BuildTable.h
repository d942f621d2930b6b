#pragma once

#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The scenes of the build, read from content/scenes/build.json:
//   {"scenes": [{"index": 0, "name": "Tap_to_play", "file": "Tap_to_play.json"}, ...]}
// Files are relative to the table's own folder. Indices run from 0 without gaps; names
// are unique.
class BuildTable {
public:
    // False with `error` naming the file and the entry when the table is unusable.
    static bool Load(const std::filesystem::path& file, std::vector<engine::SceneEntry>& out,
                     std::string& error);
};

} // namespace app
