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
// was first made with, so the store must outlive every test. Its folder goes at exit.
class ScratchProfile {
public:
    ScratchProfile()
        : dir_(MakeDir()), store_(engine::SettingsStore::Settings{dir_ / "settings.json", nullptr}) {}
    ~ScratchProfile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::SettingsStore& Store() { return store_; }

private:
    static std::filesystem::path MakeDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironshift-frontend-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch directory from " + pattern);
        return pattern;
    }

    std::filesystem::path dir_;
    engine::SettingsStore store_;
};

inline engine::SettingsStore& SharedStore() {
    static ScratchProfile profile;
    return profile.Store();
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
