#pragma once

#include "app/ScenarioRunner.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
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
    };

    static nlohmann::json Build(const Input& input);
    // Writes `report` to `file`, indented; false with `error` naming the file.
    static bool Write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error);
};

} // namespace app
