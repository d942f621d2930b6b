/*
 * Gives the game an empty data folder, registers its modules, picks the level and loads the
 * gameplay scene, stopping at the first step that reports failure; the destructor unloads the
 * scene before releasing the modules.
 */
#include "ShippedGame.h"

#include "app/BuildTable.h"
#include "game/core/GameManager.h"

#include <filesystem>

namespace {
// The gameplay scene's build index.
constexpr int GamePlayScene = 4;
} // namespace

ShippedGame::ShippedGame(const std::string& name, int level) {
    const std::filesystem::path content = IRONSHIFT_CONTENT_DIR;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("ironshift-bench-" + name);
    // Clears what an earlier run with the same name left, so saved settings can't carry over.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    app::ModuleSettings settings;
    if (!app::BuildTable::Load(content / "scenes" / "build.json", settings.scenes, error_))
        return;
    store_ = std::make_unique<engine::SettingsStore>(
        engine::SettingsStore::Settings{data / "settings.json", &world_.Log()});
    settings.store = store_.get();
    settings.contentDir = content;
    settings.dataDir = data;
    settings.recordServices = true;
    if (!app::RegisterModules(world_, settings, modules_, error_))
        return;
    // Set before the scene load, so that a failed load still gets the modules released.
    registered_ = true;
    GameManager::Instance()->CurrentLevel = level;
    GameManager::Instance()->SessionStatus = 1;
    ready_ = modules_.scenes->LoadNow(GamePlayScene, error_);
}

ShippedGame::~ShippedGame() {
    if (!registered_)
        return;
    world_.UnloadScene();
    app::ReleaseModules();
}

void ShippedGame::Frames(int count) {
    for (int i = 0; i < count; ++i)
        world_.Frame(FrameTime);
}
