/*
 * Builds the one world that all inputs of a fuzzing process share, on the first call of Get, and
 * stops the process if the modules cannot be registered.
 */
#include "tests/fuzz/FuzzWorld.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#ifndef IRONSHIFT_CONTENT_DIR
#define IRONSHIFT_CONTENT_DIR "content"
#endif

namespace fuzz {

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld instance;
    return instance;
}

FuzzWorld::FuzzWorld() {
    // The process id keeps fuzzers running side by side out of each other's settings.
    dir_ = std::filesystem::temp_directory_path() / ("ironshift-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    store_ = std::make_unique<engine::SettingsStore>(
        engine::SettingsStore::Settings{dir_ / "settings.json", nullptr});
    app::ModuleSettings settings;
    // The modules get a plain pointer; the store stays owned here.
    settings.store = store_.get();
    settings.contentDir = IRONSHIFT_CONTENT_DIR;
    settings.dataDir = dir_;
    settings.recordServices = true; // nothing written outside the temporary folder
    std::string error;
    if (!app::RegisterModules(world, settings, modules_, error)) {
        std::fprintf(stderr, "fuzz: the game's modules cannot be registered: %s\n", error.c_str());
        std::abort();
    }
}

} // namespace fuzz
