#pragma once

#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <string>

// The game's world with every module registered and the shipped assets loaded, made once per
// fuzzing process: the readers see the same types, templates and assets as in the game.
namespace fuzz {

class FuzzWorld {
public:
    static FuzzWorld& Get();

    engine::World world;

private:
    FuzzWorld();

    std::filesystem::path dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    app::Modules modules_;
};

} // namespace fuzz
