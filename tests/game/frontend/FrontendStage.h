#pragma once

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace frontend::test {

// One profile store for the whole test program: the profile singleton keeps the store it
// was first made with, so the store must outlive every test.
inline engine::SettingsStore& SharedStore() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironshift-frontend-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch directory from " + pattern);
        return std::filesystem::path(pattern);
    }();
    static engine::SettingsStore store(engine::SettingsStore::Settings{dir / "settings.json", nullptr});
    return store;
}

// A world whose components reach the shared profile.
class Stage {
public:
    Stage() { Preferences::UseStore(&SharedStore()); }

    engine::World& World() { return world_; }
    // A detached object: fill it, then Enter it, so its components start with their fields set.
    std::unique_ptr<engine::GameObject> Make(const std::string& name) { return world_.CreateDetached(name); }
    engine::GameObject& Enter(std::unique_ptr<engine::GameObject> root) {
        return world_.Adopt(std::move(root));
    }
    void Frame() { world_.Frame(1.0f / 60.0f); }

private:
    engine::World world_;
};

} // namespace frontend::test
