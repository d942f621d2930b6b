#include "app/Registration.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Reflection.h"
#include "engine/core/ReportSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/DesktopOpener.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/TemplatePool.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/Preferences.h"
#include "game/core/ProfileSaver.h"
#include "game/core/SingletonPatternBase.h"
#include "game/frontend/FrontendTypes.h"
#include "game/level/LevelTypes.h"
#include "game/missions/MissionsTypes.h"
#include "game/opponents/OpponentsTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"
#include "game/services/LeaderboardService.h"
#include "game/services/ServicesConfig.h"
#include "game/services/ServicesTypes.h"
#include "packages/adsdk/LocalAds.h"
#include "packages/adsdk/RecordingAds.h"
#include "packages/analytics/LocalAnalytics.h"
#include "packages/analytics/RecordingAnalytics.h"
#include "packages/creatures/CreaturesTypes.h"
#include "packages/effects/EffectsTypes.h"
#include "packages/leaderboard/LocalLeaderboard.h"
#include "packages/leaderboard/RecordingLeaderboard.h"
#include "packages/minimap/MinimapTypes.h"
#include "packages/touchinput/TouchInputTypes.h"
#include "packages/touchinput/VirtualInput.h"
#include "packages/vehicle/VehicleTypes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace app {

namespace {

// The name scripted axes and buttons hold under, beside the on-screen controls and keyboard.
constexpr const char* ScriptSource = "script";

// Adds a system and remembers it when it has report sections.
template <class S> S& Add(engine::World& world, Modules& modules, std::unique_ptr<S> system) {
    S& added = world.AddSystem(std::move(system));
    if (const auto* source = dynamic_cast<const engine::ReportSource*>(&added))
        modules.reportSources.push_back(source);
    return added;
}

// A backend the world does not own.
template <class B> B& Keep(Modules& modules, std::shared_ptr<B> backend) {
    modules.owned.push_back(backend);
    return *backend;
}

void AddInput(engine::World& world, const ModuleSettings& settings, Modules& modules) {
    auto& input = Add(world, modules, std::make_unique<engine::Input>(settings.platform));
    // After Input, so the keyboard it reads is this frame's.
    auto& virtualInput = Add(world, modules, std::make_unique<touchinput::VirtualInput>(&input));
    modules.input.key = [&input](const std::string& key, bool down) {
        input.QueueKey(key, down);
    };
    modules.input.mouseMove = [&input](float dx, float dy) {
        input.QueueMouseMove({dx, dy});
    };
    modules.input.touch = [&input](int finger, const std::string& phase, float x, float y) {
        const auto kind = phase == "down"   ? engine::TouchPhase::Began
                          : phase == "move" ? engine::TouchPhase::Moved
                                            : engine::TouchPhase::Ended;
        input.QueueTouch(finger, kind, {x, y});
    };
    modules.input.axis = [&virtualInput](const std::string& axis, float value) {
        virtualInput.SetAxis(ScriptSource, axis, value);
    };
    modules.input.button = [&virtualInput](const std::string& button, bool held) {
        virtualInput.SetButton(ScriptSource, button, held);
    };
}

// Recording backends for scripted runs (every call listed in the report), else the local
// ones that append to logs in the data directory. Nothing goes over the network.
void AddServices(engine::World& world, const ModuleSettings& settings, Modules& modules) {
    engine::Logger* log = &world.Log();
    if (settings.recordServices) {
        AdService::UseBackend(&Add(world, modules, std::make_unique<adsdk::RecordingAds>()));
        AnalyticsService::UseBackend(&Add(world, modules, std::make_unique<analytics::RecordingAnalytics>()),
                                     log);
        LeaderboardService::UseBackend(
            &Add(world, modules, std::make_unique<leaderboard::RecordingLeaderboard>(true, true)));
        return;
    }
    const auto& dir = settings.dataDir;
    AdService::UseBackend(
        &Keep(modules, std::make_shared<adsdk::LocalAds>(dir / adsdk::LocalAds::DefaultFileName, log)));
    AnalyticsService::UseBackend(&Keep(modules, std::make_shared<analytics::LocalAnalytics>(
                                                    dir / analytics::LocalAnalytics::DefaultFileName, log)),
                                 log);
    LeaderboardService::UseBackend(
        &Keep(modules, std::make_shared<leaderboard::LocalLeaderboard>(
                           dir / leaderboard::LocalLeaderboard::DefaultFileName, log)));
}

// Scripted pointer input goes through the UI system like a finger's; "" when it took it.
void WireUi(engine::UiSystem& ui, Modules& modules) {
    modules.input.click = [&ui](engine::GameObject& o) {
        std::string why;
        return ui.Click(o, why) ? std::string() : why;
    };
    modules.input.pointerDown = [&ui](engine::GameObject& o) {
        std::string why;
        return ui.PointerDown(o, why) ? std::string() : why;
    };
    modules.input.pointerUp = [&ui](engine::GameObject& o) {
        std::string why;
        return ui.PointerUp(o, why) ? std::string() : why;
    };
    modules.input.slider = [&ui](engine::GameObject& o, float value) {
        std::string why;
        return ui.SetSlider(o, value, why) ? std::string() : why;
    };
}

// The shared assets and templates under the content folder, when there are any.
bool LoadContent(engine::AssetLibrary& assets, const std::filesystem::path& content, std::string& error) {
    if (std::filesystem::exists(content / "assets.json") && !assets.LoadFile(content / "assets.json", error))
        return false;
    // Further assets files, one per part of the game, in name order.
    if (std::filesystem::is_directory(content / "assets")) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(content / "assets"))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            if (!assets.LoadFile(file, error))
                return false;
    }
    if (std::filesystem::is_directory(content / "prefabs") &&
        !assets.LoadTemplates(content / "prefabs", error))
        return false;
    return true;
}

} // namespace

bool RegisterModules(engine::World& world, const ModuleSettings& settings, Modules& out, std::string& error) {
    Modules modules;

    // Systems in frame order: input (keys, virtual controls, widgets, the audio clock),
    // scene loading, physics, navigation, animation, particles, then drawing.
    AddInput(world, settings, modules);
    WireUi(Add(world, modules, std::make_unique<engine::UiSystem>()), modules);
    // Opening a sound device can take a tenth of a second (the platform tries its drivers in
    // turn); a window shows its first frame silent and the device follows.
    const bool soundNow = settings.audible && !settings.showFirst;
    auto& audio = Add(world, modules,
                      std::make_unique<engine::AudioSystem>(
                          soundNow ? engine::MixerAudioBackend::Open(world.Log()) : nullptr));
    auto& assets = Add(world, modules, std::make_unique<engine::AssetLibrary>());
    // Before the scene manager, so what a frame changed is saved before a scene load.
    Add(world, modules, std::make_unique<ProfileSaver>());
    modules.scenes =
        &Add(world, modules,
             std::make_unique<engine::SceneManager>(world, engine::SceneManager::Settings{settings.scenes}));
    Add(world, modules, std::make_unique<engine::TemplatePool>(world));
    Add(world, modules, std::make_unique<engine::PhysicsSystem>(world));
    // Before animation: agents move after the frame callbacks and are posed where they stand.
    Add(world, modules, std::make_unique<engine::NavigationSystem>());
    Add(world, modules, std::make_unique<engine::AnimationSystem>());
    // After animation, so particles leave from where animated parts stand this frame.
    Add(world, modules, std::make_unique<engine::ParticleSimulation>());
    if (!world.GetSystem<engine::RenderSystem>()) // a window opened first brings its own
        Add(world, modules, std::make_unique<engine::RenderSystem>());
    engine::Platform::Settings platformSettings;
    if (settings.audible) {
        // A player at the window: accepted links go to the desktop's browser.
        auto opener = std::make_shared<engine::DesktopOpener>();
        platformSettings.launcher = [opener, &world](const std::string& url) {
            std::string why;
            if (!opener->Open(url, why))
                world.Log().Error(why);
        };
    }
    auto& platform =
        Add(world, modules, std::make_unique<engine::Platform>(&world.Log(), std::move(platformSettings)));
    modules.quitRequested = [&platform] {
        return platform.QuitRequested();
    };

    // Every module's types, before any content is read: files are checked against them.
    // The asset kinds plug into the library as their modules register.
    engine::RegisterUiTypes(world);
    engine::RegisterAudioTypes(world);
    engine::RegisterRenderTypes(world);
    engine::RegisterPhysicsTypes(world);
    engine::RegisterNavTypes(world);
    engine::RegisterAnimTypes(world);
    engine::RegisterParticleTypes(world);
    minimap::RegisterMinimapTypes(world);
    vehicle::RegisterVehicleTypes(world);
    touchinput::RegisterTouchInputTypes(world);
    creatures::RegisterCreaturesTypes(world);
    effects::RegisterEffectsTypes(world);
    RegisterCoreTypes(world);
    RegisterServicesTypes(world);
    RegisterLevelTypes(world);
    RegisterPlayerTypes(world);
    RegisterOpponentsTypes(world);
    RegisterMissionsTypes(world);
    RegisterFrontendTypes(world);
    if (!LoadContent(assets, settings.contentDir, error))
        return false;
    if (soundNow)
        audio.PrepareClips(assets); // synthesized now, so no first play waits
    if (settings.audible && !soundNow)
        modules.later.push_back({"sounds", [&world, &audio, &assets](std::string&) {
                                     audio.UseBackend(engine::MixerAudioBackend::Open(world.Log()));
                                     audio.PrepareClips(assets);
                                     return true;
                                 }});

    // The game's process-wide state and its boundary to the services.
    Preferences::UseStore(settings.store);
    // Loaded now rather than at first use, so stored values out of range are named and
    // brought into range before any scene reads them.
    if (settings.store)
        Preferences::Instance();
    SingletonPatternBase::SetWorld(&world);
    auto config = ServicesConfig::Load(settings.contentDir / "config" / "services.json", error);
    if (!config)
        return false;
    ApplyServicesConfig(world, std::move(config));
    AddServices(world, settings, modules);

    out = std::move(modules);
    return true;
}

void ReleaseModules() {
    AdService::UseBackend(nullptr);
    AnalyticsService::UseBackend(nullptr, nullptr);
    LeaderboardService::UseBackend(nullptr);
    Preferences::UseStore(nullptr);
    SingletonPatternBase::SetWorld(nullptr);
}

} // namespace app
