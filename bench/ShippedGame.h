#pragma once

#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

#include <memory>
#include <string>

// The game as shipped for a benchmark: every module over the shipped content, its own data
// folder under the temporary directory, and the gameplay scene loaded with one level chosen.
// Failures leave `error` set and Ready() false; the benchmark then skips with it.
class ShippedGame {
public:
    // `name` names the data folder; `level` is the chosen level, 1-based.
    ShippedGame(const std::string& name, int level);
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    engine::World& World() { return world_; }
    // Runs `count` frames of 1/60 s.
    void Frames(int count);

    static constexpr float FrameTime = 1.0f / 60.0f; // seconds

private:
    engine::World world_;
    std::unique_ptr<engine::SettingsStore> store_;
    app::Modules modules_;
    std::string error_;
    bool registered_ = false;
    bool ready_ = false;
};
