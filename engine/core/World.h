#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameTime.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

struct WorldSettings {
    std::uint64_t seed = 1; // the random source's seed
};

// The running engine: the scene's objects and the process-lifetime ones, the frame loop,
// game time, the scheduler, the systems, the types, the log and the random source.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new active object at the root (or under `parent`); components added to it get
    // their lifecycle at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An object outside the world, for building a tree before it enters (scene loads and
    // template copies): fill it, then Adopt it.
    std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Puts a detached tree into the world; active objects get their creation steps and
    // on-enable now, parent first.
    GameObject& Adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);
    // Puts several detached roots into the world together, as a scene load does: every
    // object is in the world and active before the first creation step runs, so a creation
    // step finds objects further down the file. Steps then run in hierarchy order.
    std::vector<GameObject*> AdoptAll(std::vector<std::unique_ptr<GameObject>> roots);

    // Marks for destruction at the end of this frame, or after `delay` seconds of game time.
    // Works on objects (with their children) and single components.
    void Destroy(Object* target, float delay = 0.0f);
    // Keeps a root object across scene loads.
    void MarkPersistent(GameObject& root);
    // Destroys every root that is not persistent, at once (a scene load).
    void UnloadScene();
    // How many times UnloadScene ran: changes exactly when one scene gives way to the next.
    int SceneGeneration() const { return sceneGeneration_; }
    // Changes with everything that can alter what a search of the scene finds: objects
    // entering, leaving or moving in the hierarchy, activation, tags, components added,
    // removed, enabled or disabled. A search's answer kept with it stays right while it holds.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

    // Active objects only, hierarchy order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Any object, active or not.
    GameObject* FindAnyByName(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_)
            root->GetComponentsInChildren(found, includeInactive);
        return found;
    }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

    // One frame of `unscaledDelta` real seconds (clamped to GameTime::MaximumDeltaTime).
    void Frame(float unscaledDelta);
    const GameTime& Time() const { return time_; }
    // Takes effect from the next frame. Negative values are refused.
    void SetTimeScale(float scale);

    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T> T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // Frames report their sections and counters to `profiler` from the next frame on; null
    // (the default) turns the profile off. The profiler must outlive its use here.
    void SetProfiler(FrameProfiler* profiler) { profiler_ = profiler; }
    FrameProfiler* Profiler() const { return profiler_; }

    Scheduler& GetScheduler() { return scheduler_; }
    TypeRegistry& Types() { return types_; }
    const TypeRegistry& Types() const { return types_; }
    Logger& Log() { return log_; }
    Random& GetRandom() { return random_; }

    // Runs one engine callback; a failure inside it is logged and ends only that callback.
    template <class F> void Guard(const Component* owner, const char* what, F&& callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            ReportFailure(owner, what, e.what());
        } catch (...) {
            ReportFailure(owner, what, "unknown error");
        }
    }
    void ReportFailure(const Component* owner, const char* what, const char* message);

private:
    friend class Component;
    friend class GameObject;

    void AdvanceTime(float unscaledDelta);
    void RunPendingStarts();
    void RunPass(ComponentList& list, void (Component::*hook)(), const char* what);
    void RunPhysicsSteps();
    void DestroyMarked();
    void DestroyNow(GameObject& object);
    void RemoveComponentNow(Component& component);
    void MarkSubtree(GameObject& object);
    void QueueStart(Component& c);
    // Calls `hook` on every system, each timed in its own section when profiling.
    template <class Hook> void ForSystems(Hook hook) {
        if (!profiler_) {
            for (auto& s : systems_)
                hook(*s);
            return;
        }
        for (auto& s : systems_) {
            profiler_->Enter(s->Section());
            hook(*s);
            profiler_->Leave();
        }
    }

    std::vector<std::unique_ptr<GameObject>> roots_;
    int sceneGeneration_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    std::vector<std::unique_ptr<System>> systems_;
    ComponentList fixedList_;
    ComponentList updateList_;
    ComponentList lateList_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> removeComponents_;
    Scheduler scheduler_;
    TypeRegistry types_;
    Logger log_;
    Random random_;
    GameTime time_;
    double fixedTime_ = 0.0;
    float pendingTimeScale_ = 1.0f;
    FrameProfiler* profiler_ = nullptr;
};

} // namespace engine
