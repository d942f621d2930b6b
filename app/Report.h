#pragma once

#include "app/ScenarioRunner.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class ReportSource;
class SceneManager;
class World;
} // namespace engine

namespace app {

// The JSON report of a run (--report FILE); docs/scenarios.md lists its keys.
class Report {
public:
    struct Input {
        engine::World* world = nullptr;
        const engine::SceneManager* scenes = nullptr; // may be null
        const RunResult* result = nullptr;
        std::vector<const engine::ReportSource*> sources; // systems with sections of their own
        std::string script;                               // the script file, empty when none
        int exitCode = 0;
        std::string stateHash; // StateHash::Text at the end; empty: left out
        std::vector<std::pair<std::int64_t, std::string>> stateHashes; // (frame, hash) of --hash-every
    };

    static nlohmann::json Build(const Input& input);
    // Writes `report` to `file`, indented; false with `error` naming the file.
    static bool Write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error);
};

} // namespace app
