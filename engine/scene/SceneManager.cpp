/*
 * Keeps the list of scenes in the build and swaps the active one, either at once or at the world's
 * scene load point. Requests go into a single pending slot, where a newer one replaces the older,
 * and Step works on that slot each time the load point is reached. A plain request is finished in
 * one step, a background one in three. Both read and build the new scene fully before the current
 * one is unloaded, so a failed load leaves the current scene in place.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/SceneFile.h"

namespace engine {

namespace {
constexpr float ReadProgress = 0.3f;  // the file is read and checked
constexpr float BuildProgress = 0.9f; // its objects are built, waiting to replace the scene
} // namespace

struct SceneManager::Impl {
    struct Request {
        int index = 0;
        std::shared_ptr<SceneLoadHandle> handle; // null: at once, at the next load point
        int stage = 0;                           // background loads: 0 to read, 1 to build, 2 to enter
        std::unique_ptr<SceneFile> file;
        // Built objects wait here between steps. If the request is replaced they are destroyed
        // with it and never enter the world.
        std::vector<std::unique_ptr<GameObject>> roots;
    };

    Impl(World& w, std::vector<SceneEntry> s) : world(w), scenes(std::move(s)) {}

    World& world;
    std::vector<SceneEntry> scenes;
    // Stays -1, with an empty name, until a scene first enters.
    int active = -1;
    std::string activeName;
    std::unique_ptr<Request> pending;
    // True while scenes are being swapped, when code run by the world may call back into the
    // manager; LoadNow refuses to run then.
    bool entering = false;

    // The first match wins, and null means there is none. The returned pointer stays valid because
    // the list is not resized after construction.
    const SceneEntry* Find(int index) const {
        for (const auto& s : scenes)
            if (s.buildIndex == index)
                return &s;
        return nullptr;
    }
    const SceneEntry* Find(std::string_view name) const {
        for (const auto& s : scenes)
            if (s.name == name)
                return &s;
        return nullptr;
    }
    std::string Known() const {
        std::string list;
        for (const auto& s : scenes)
            list += (list.empty() ? "" : ", ") + std::to_string(s.buildIndex) + " " + Quote(s.name);
        return list.empty() ? "none" : list;
    }
    static std::string Describe(const SceneEntry& entry) {
        return "scene " + std::to_string(entry.buildIndex) + " " + Quote(entry.name);
    }

    std::unique_ptr<SceneFile> Read(const SceneEntry& entry, std::string& error) const {
        if (entry.file.empty()) {
            error = Describe(entry) + " has no file";
            return nullptr;
        }
        auto file = SceneFile::Read(world, entry.file, error);
        // The name inside the file must match the build entry; otherwise the active scene's name
        // would differ from the one in the file that was loaded.
        if (file && file->Name() != entry.name) {
            error = entry.file.string() + ": the scene is named " + Quote(file->Name()) +
                    " but build index " + std::to_string(entry.buildIndex) + " is " + Quote(entry.name);
            return nullptr;
        }
        return file;
    }

    // The index and name change after the old scene is unloaded but before the new objects enter,
    // so their creation steps already see the new scene as active.
    void Enter(const SceneEntry& entry, std::vector<std::unique_ptr<GameObject>> roots) {
        entering = true;
        world.UnloadScene();
        active = entry.buildIndex;
        activeName = entry.name;
        SceneFile::Enter(world, std::move(roots));
        entering = false;
    }

    bool LoadAtOnce(const SceneEntry& entry, std::string& error) {
        auto file = Read(entry, error);
        std::vector<std::unique_ptr<GameObject>> roots;
        // Nothing in the world is replaced until both reading and building have succeeded.
        if (!file || !file->Build(world, roots, error))
            return false;
        Enter(entry, std::move(roots));
        return true;
    }

    void Refused(const SceneEntry& entry, const std::string& error) {
        world.Log().Error(Describe(entry) + " not loaded, the current scene stays:\n" + error);
    }

    // Puts a request in the slot, or clears it when given null. A background request that loses
    // its place has its handle marked abandoned, so its holder does not wait for it forever.
    void Replace(std::unique_ptr<Request> request) {
        if (pending) {
            if (pending->handle)
                pending->handle->abandoned_ = true;
            if (const SceneEntry* old = Find(pending->index))
                world.Log().Info("the pending load of " + Describe(*old) + " gives way to a later request");
        }
        pending = std::move(request);
    }

    // Needs a pending request. The entry is looked up again each time and is found, because
    // requests are made only for known indexes and entries are never removed.
    void Step() {
        Request& r = *pending;
        const SceneEntry* entry = Find(r.index);
        std::string error;
        if (!r.handle) {
            // Moved out before loading: a load requested by the entering scene then lands in an
            // empty slot instead of replacing the request in use. `r` stays valid, as the local
            // now owns it.
            auto request = std::move(pending);
            if (!LoadAtOnce(*entry, error))
                Refused(*entry, error);
            return;
        }
        bool good = true;
        // One stage per call, so progress goes to 0.3 after reading, 0.9 after building and 1
        // after entering, over three load points.
        switch (r.stage) {
        case 0:
            r.file = Read(*entry, error);
            good = r.file != nullptr;
            r.handle->progress_ = good ? ReadProgress : r.handle->progress_;
            break;
        case 1:
            good = r.file->Build(world, r.roots, error);
            r.handle->progress_ = good ? BuildProgress : r.handle->progress_;
            break;
        default: {
            // Taken out first: the new scene's creation steps may ask for the next load.
            auto request = std::move(pending);
            Enter(*entry, std::move(request->roots));
            // Set only after Enter returns, so code that runs while the objects enter still sees
            // the load as unfinished.
            request->handle->progress_ = 1.0f;
            request->handle->done_ = true;
            return;
        }
        }
        if (!good) {
            Refused(*entry, error);
            r.handle->abandoned_ = true;
            // Destroys the request that `r` refers to, so nothing may use `r` after this.
            pending.reset();
            return;
        }
        ++r.stage;
    }
};

SceneManager::SceneManager(World& world, Settings settings)
    : impl_(std::make_unique<Impl>(world, std::move(settings.scenes))) {}

SceneManager::~SceneManager() = default;

// Changes the path only; the name check in Read still applies to the new file. A pending load that
// has not been read yet will use it, while one already read keeps what it has.
bool SceneManager::OverrideFile(int buildIndex, std::filesystem::path file, std::string& error) {
    for (auto& s : impl_->scenes)
        if (s.buildIndex == buildIndex) {
            s.file = std::move(file);
            return true;
        }
    error =
        "no scene with build index " + std::to_string(buildIndex) + " in the build (" + impl_->Known() + ")";
    return false;
}

// Reads and builds every scene without entering any, and goes on after a failure so that one call
// reports them all.
bool SceneManager::ValidateAll(std::string& error) const {
    ErrorList errors;
    for (const auto& entry : impl_->scenes) {
        std::string problem;
        auto file = impl_->Read(entry, problem);
        // Building catches refused values and references that reading alone does not; the objects
        // are destroyed at the end of each round.
        std::vector<std::unique_ptr<GameObject>> throwaway;
        if (!file || !file->Build(impl_->world, throwaway, problem))
            errors.Add(problem);
    }
    if (const auto* assets = impl_->world.GetSystem<AssetLibrary>()) {
        std::string problem;
        if (!assets->ValidateTemplates(impl_->world, problem))
            errors.Add(problem);
    }
    if (errors.Empty())
        return true;
    error = errors.Text();
    return false;
}

// Loads before returning instead of waiting for the load point, and gives the reason in `error`
// rather than in the log.
bool SceneManager::LoadNow(int buildIndex, std::string& error) {
    // A nested load would unload the scene whose objects are still being added.
    if (impl_->entering) {
        error = "a scene cannot be loaded at once while another one is entering the world";
        return false;
    }
    const SceneEntry* entry = impl_->Find(buildIndex);
    if (!entry) {
        error = "no scene with build index " + std::to_string(buildIndex) + " in the build (" +
                impl_->Known() + ")";
        return false;
    }
    // Drops the pending load, which would otherwise replace this scene later. It comes after the
    // index check, so an unknown index leaves the pending load alone, but it stays dropped even if
    // this load fails.
    impl_->Replace(nullptr);
    return impl_->LoadAtOnce(*entry, error);
}

// Only queues the load. Having no handle is what makes Step do all the work in one go at the next
// load point.
void SceneManager::LoadScene(int buildIndex) {
    if (!impl_->Find(buildIndex)) {
        impl_->world.Log().Error("cannot load scene " + std::to_string(buildIndex) +
                                 ": no such build index (" + impl_->Known() + ")");
        return;
    }
    auto request = std::make_unique<Impl::Request>();
    request->index = buildIndex;
    impl_->Replace(std::move(request));
}

void SceneManager::LoadScene(std::string_view name) {
    const SceneEntry* entry = impl_->Find(name);
    if (!entry) {
        impl_->world.Log().Error("cannot load scene " + Quote(name) +
                                 ": no scene of that name in the build (" + impl_->Known() + ")");
        return;
    }
    LoadScene(entry->buildIndex);
}

// Never returns null: for an unknown scene the handle comes back already abandoned, so callers can
// check it in the same way as a load that fails later.
std::shared_ptr<SceneLoadHandle> SceneManager::LoadSceneAsync(int buildIndex) {
    auto handle = std::make_shared<SceneLoadHandle>();
    if (!impl_->Find(buildIndex)) {
        impl_->world.Log().Error("cannot load scene " + std::to_string(buildIndex) +
                                 " in the background: no such build index (" + impl_->Known() + ")");
        handle->abandoned_ = true;
        return handle;
    }
    auto request = std::make_unique<Impl::Request>();
    request->index = buildIndex;
    // Shared with the caller, who follows progress through it; the request's own copy keeps it
    // alive even if the caller lets go.
    request->handle = handle;
    impl_->Replace(std::move(request));
    return handle;
}

std::shared_ptr<SceneLoadHandle> SceneManager::LoadSceneAsync(std::string_view name) {
    if (const SceneEntry* entry = impl_->Find(name))
        return LoadSceneAsync(entry->buildIndex);
    impl_->world.Log().Error("cannot load scene " + Quote(name) +
                             " in the background: no scene of that name in the build (" + impl_->Known() +
                             ")");
    auto handle = std::make_shared<SceneLoadHandle>();
    handle->abandoned_ = true;
    return handle;
}

int SceneManager::ActiveSceneIndex() const {
    return impl_->active;
}
const std::string& SceneManager::ActiveSceneName() const {
    return impl_->activeName;
}
int SceneManager::SceneCountInBuild() const {
    return static_cast<int>(impl_->scenes.size());
}
const SceneEntry* SceneManager::Entry(int buildIndex) const {
    return impl_->Find(buildIndex);
}
const SceneEntry* SceneManager::Entry(std::string_view name) const {
    return impl_->Find(name);
}

// Takes one step at most, so a load requested while a scene is entering waits for the next load
// point.
void SceneManager::OnSceneLoadPoint(World&) {
    if (impl_->pending)
        impl_->Step();
}

} // namespace engine
