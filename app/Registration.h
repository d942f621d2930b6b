#pragma once

#include "app/ScenarioRunner.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ReportSource;
class SettingsStore;
class World;
} // namespace engine

namespace app {

// What start-up gives the modules.
struct ModuleSettings {
    std::vector<engine::SceneEntry> scenes; // the build table
    engine::SettingsStore* store = nullptr; // the profile; must outlive the world
    std::filesystem::path contentDir;       // scenes, templates, configuration
    std::filesystem::path dataDir;          // logs of the local service backends
    bool recordServices = false;            // services record their calls for the report
    bool audible = false;                   // sound on the machine's output (windowed play)
    engine::PlatformKind platform = engine::HostPlatform();
};

// What the modules give back: the systems the app talks to.
struct Modules {
    engine::SceneManager* scenes = nullptr;
    InputHooks input;                    // scripted input, wired to the UI and input systems
    std::function<bool()> quitRequested; // the game asked to quit
    std::vector<const engine::ReportSource*> reportSources;
    std::vector<std::shared_ptr<void>> owned; // backends that are not systems of the world
};

// The one place that registers every module's types and singletons, adds the engine's
// systems to the world in frame order and picks the service backends. False with `error`
// (naming the file) when the configuration cannot be used.
bool RegisterModules(engine::World& world, const ModuleSettings& settings, Modules& out, std::string& error);

// Lets go of the process-wide hooks RegisterModules set (service backends, the profile's
// store); call before the world and the modules go.
void ReleaseModules();

} // namespace app
