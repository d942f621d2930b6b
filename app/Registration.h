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
    // Leave what the first frame does not need (the sound device and its clips) to
    // Modules::later, for after that frame is shown.
    bool showFirst = false;
    engine::PlatformKind platform = engine::HostPlatform();
};

// Start-up work left for after the first frame is shown.
struct StartupTask {
    std::string name;                            // what it readies, for the profile ("sounds")
    std::function<bool(std::string& error)> run; // false with `error` naming the file and field
};

// What the modules give back: the systems the app talks to.
struct Modules {
    engine::SceneManager* scenes = nullptr;
    InputHooks input;                    // scripted input, wired to the UI and input systems
    std::function<bool()> quitRequested; // the game asked to quit
    std::vector<const engine::ReportSource*> reportSources;
    std::vector<std::shared_ptr<void>> owned; // backends that are not systems of the world
    std::vector<StartupTask> later;           // with ModuleSettings::showFirst, in order
};

// The one place that registers every module's types and singletons, adds the engine's
// systems to the world in frame order and picks the service backends. False with `error`
// (naming the file) when the configuration cannot be used.
bool RegisterModules(engine::World& world, const ModuleSettings& settings, Modules& out, std::string& error);

// Lets go of the process-wide hooks RegisterModules set (service backends, the profile's
// store); call before the world and the modules go.
void ReleaseModules();

} // namespace app
