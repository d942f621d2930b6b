#pragma once

#include "engine/core/System.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// One scene of the build: its index, its name and the file it is made from.
struct SceneEntry {
    int buildIndex = 0;
    std::string name;
    std::filesystem::path file;
};

// The handle of a background load: progress in [0, 1], done once the new scene is active.
// Progress: 0 until the next load point, 0.3 once the file is read and checked, 0.9 once its
// objects are built, then 1 with IsDone as the new scene replaces the old one.
class SceneLoadHandle {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // The load will never finish: unknown scene, bad file, or a later request replaced it.
    bool IsAbandoned() const { return abandoned_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool abandoned_ = false;
};

// Loads scenes by build index or name, always replacing the whole scene (process-lifetime
// objects stay). A load requested during a frame takes effect at the next frame's load point;
// a background load reads at that point, builds at the one after and replaces the scene at
// the third. Only the last request counts: a new one replaces any that is still pending.
// A bad file is logged in full and the current scene stays.
class SceneManager : public System {
public:
    struct Settings {
        std::vector<SceneEntry> scenes;
    };

    SceneManager(World& world, Settings settings);
    ~SceneManager() override;

    // Replaces the file of one scene (level designers, tests). False with `error` when the
    // index is not in the build.
    bool OverrideFile(int buildIndex, std::filesystem::path file, std::string& error);
    // Parses and checks every scene file; false with `error` naming file, object, field.
    bool ValidateAll(std::string& error) const;
    // Loads at once (start-up); false with `error` and the old scene kept when the file is bad.
    // Drops any pending request. Not for component callbacks: it destroys the caller's scene.
    bool LoadNow(int buildIndex, std::string& error);

    // Replaces the scene at the next frame's load point. An unknown index or name is logged
    // and nothing happens.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Replaces the scene over the next three load points (read, build, replace), the handle's
    // progress rising meanwhile. An unknown index gives a handle that is abandoned at once.
    std::shared_ptr<SceneLoadHandle> LoadSceneAsync(int buildIndex);
    std::shared_ptr<SceneLoadHandle> LoadSceneAsync(std::string_view name);

    int ActiveSceneIndex() const; // -1 before the first load
    const std::string& ActiveSceneName() const;
    int SceneCountInBuild() const;
    const SceneEntry* Entry(int buildIndex) const;
    const SceneEntry* Entry(std::string_view name) const;

    void OnSceneLoadPoint(World& world) override;
    ProfileSection Section() const override { return ProfileSection::SceneLoad; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
