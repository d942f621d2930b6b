/*
 * Drives the frame loop, game time and the lifetime of the object tree. Objects enter through
 * Adopt or AdoptAll, and a component's first Start goes through a queue that Frame drains both
 * before and after the physics steps. Destroy only marks and queues through Ref handles;
 * DestroyMarked does the freeing after rendering, while UnloadScene frees its roots at once.
 * Component hooks run inside Guard, so one that throws is logged and the pass goes on. Structural
 * changes made here raise hierarchyVersion_, which lets callers keep a search result until the
 * number changes.
 */
#include "engine/core/World.h"

#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

namespace engine {

World::World(WorldSettings settings)
    : fixedList_(&Component::fixedSlot_), updateList_(&Component::updateSlot_),
      lateList_(&Component::lateSlot_), scheduler_(*this), random_(settings.seed) {}

World::~World() {
    // Free objects before the systems they may talk to in their destructors.
    roots_.clear();
    // Members are destroyed in reverse order of declaration, so without this explicit clear the
    // systems would outlive scheduler_, log_ and the component lists, and their destructors could
    // not use them.
    systems_.clear();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    return Adopt(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> World::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

// Under a parent, AddChild does all the work. A root is stored in roots_ before EnterWorld and
// activation, so callbacks that search the world can already find it.
GameObject& World::Adopt(std::unique_ptr<GameObject> root, GameObject* parent) {
    if (parent)
        return parent->AddChild(std::move(root));
    // Taken before the move empties `root`; it stays valid because only the owning pointer moves,
    // not the object.
    GameObject& ref = *root;
    roots_.push_back(std::move(root));
    ++hierarchyVersion_;
    ref.EnterWorld(nullptr);
    if (ref.activeSelf_)
        ref.PropagateActivate();
    return ref;
}

// Works in three passes: all roots enter, then all active trees are marked, and only then do
// activation callbacks run.
std::vector<GameObject*> World::AdoptAll(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<Ref<GameObject>> entered;
    std::vector<GameObject*> result;
    for (auto& root : roots) {
        GameObject& ref = *root;
        roots_.push_back(std::move(root));
        ++hierarchyVersion_;
        ref.EnterWorld(nullptr);
        entered.emplace_back(&ref);
        result.push_back(&ref);
    }
    for (auto& ref : entered)
        if (ref->activeSelf_)
            ref->MarkActiveTree();
    // A callback of an earlier root may free or deactivate a later one, so each root is looked up
    // again through its Ref and skipped if it is gone or inactive.
    for (auto& ref : entered)
        if (GameObject* o = ref.Get(); o && o->activeInHierarchy_)
            o->RunActivation();
    return result;
}

// Null is ignored, and a zero or negative delay marks the target straight away. A marked object
// keeps running until the end of the frame, whereas a component is deactivated here.
void World::Destroy(Object* target, float delay) {
    if (!target)
        return;
    if (delay > 0.0f) {
        scheduler_.AddDestroy(*target, delay);
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        // The flag keeps an object from being queued twice. MarkSubtree sets it too, so destroying
        // a child from a callback while its tree is being torn down does nothing.
        if (!object->markedForDestroy_) {
            object->markedForDestroy_ = true;
            destroyObjects_.emplace_back(object);
        }
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (!component->removed_) {
            // A removed component stops at once; it is freed at the end of the frame.
            component->LeaveActive();
            scheduler_.CancelCalls(*component, nullptr);
            component->removed_ = true;
            ++hierarchyVersion_;
            removeComponents_.emplace_back(component);
        }
    }
}

// The flag goes on the topmost ancestor because UnloadScene tests only roots; set on a child it
// would have no effect.
void World::MarkPersistent(GameObject& root) {
    GameObject* top = &root;
    while (top->parent_)
        top = top->parent_;
    top->persistent_ = true;
}

void World::UnloadScene() {
    ++sceneGeneration_;
    // Collected first because DestroyNow takes each root out of roots_, which would upset a loop
    // still walking that vector.
    std::vector<GameObject*> doomed;
    for (const auto& root : roots_)
        if (!root->persistent_)
            doomed.push_back(root.get());
    for (GameObject* root : doomed)
        DestroyNow(*root);
    // Drops starts whose component was freed above; those of surviving components stay queued.
    std::erase_if(startQueue_, [](const Ref<Component>& c) { return !c; });
}

namespace {
// Depth-first: an object is tested before its children, and a whole subtree before the next
// sibling. The first match ends the search. Children are visited even when their parent fails the
// test.
template <class Pred> GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, Pred pred) {
    for (const auto& o : list) {
        if (pred(*o))
            return o.get();
        if (GameObject* found = FindIn(o->Children(), pred))
            return found;
    }
    return nullptr;
}
template <class Pred>
void FindAllIn(const std::vector<std::unique_ptr<GameObject>>& list, Pred pred,
               std::vector<GameObject*>& out) {
    for (const auto& o : list) {
        if (pred(*o))
            out.push_back(o.get());
        FindAllIn(o->Children(), pred, out);
    }
}
} // namespace

GameObject* World::Find(std::string_view name) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.ActiveInHierarchy() && o.Name() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.ActiveInHierarchy() && o.Tag() == tag; });
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    FindAllIn(
        roots_, [&](const GameObject& o) { return o.ActiveInHierarchy() && o.Tag() == tag; }, found);
    return found;
}

GameObject* World::FindAnyByName(std::string_view name) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.Name() == name; });
}

void World::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused as well as negative values.
    if (!(scale >= 0.0f)) {
        log_.Warning("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return;
    }
    pendingTimeScale_ = scale;
}

// A null owner is reported as "engine". Otherwise the text reads like "Start of Door on 'Gate'
// stopped: ..." followed by the message.
void World::ReportFailure(const Component* owner, const char* what, const char* message) {
    std::string where =
        owner ? owner->Type().name + " on '" + owner->Owner().Name() + "'" : std::string("engine");
    log_.Error(std::string(what) + " of " + where + " stopped: " + message);
}

// Negative deltas count as 0. With a real delta of 0.01 and a scale of 0.5, unscaledTime grows by
// 0.01 and time by 0.005. At scale 0 game time stands still, but frames are still counted.
void World::AdvanceTime(float unscaledDelta) {
    const float real = std::clamp(unscaledDelta, 0.0f, GameTime::MaximumDeltaTime);
    time_.timeScale = pendingTimeScale_;
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += static_cast<double>(real);
    time_.deltaTime = real * time_.timeScale;
    time_.time += static_cast<double>(time_.deltaTime);
    time_.frameCount += 1;
}

// A component is in the queue at most once, and never again after it has started.
void World::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_)
        return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void World::RunPendingStarts() {
    // Starts may enable more components; those start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        // Copied out of the queue by index because Start may append to startQueue_ and reallocate
        // it, which would break iterators and references.
        Component* c = startQueue_[i].Get();
        if (!c)
            continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_)
            continue; // disabled before its start: it queues again when enabled
        // Set before the call, so a Start that throws is not tried again.
        c->started_ = true;
        Guard(c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
}

void World::RunPass(ComponentList& list, void (Component::*hook)(), const char* what) {
    // The size is fixed up front, so components that join during the pass wait for the next one.
    // Compact runs after the loop so that indexes do not shift under it.
    const std::size_t count = list.Size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.At(i);
        if (c && c->started_)
            Guard(c, what, [c, hook] { (c->*hook)(); });
    }
    list.Compact();
}

// Runs as many fixed steps as game time has room for. With a step of 0.02, fixedTime_ at 0 and
// frame time at 0.05, it steps to 0.02 and 0.04 and leaves the rest for later. If the step limit
// ends the loop at 1.00 with frame time 1.09, floor(4.5) = 4 steps are skipped and fixedTime_
// becomes 1.08. The 1e-9 keeps rounding from delaying a step that is due.
void World::RunPhysicsSteps() {
    const double frameTime = time_.time;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    constexpr double step = static_cast<double>(GameTime::FixedDeltaTime);
    while (fixedTime_ + step <= frameTime + 1e-9 && steps < GameTime::MaxStepsPerFrame) {
        fixedTime_ += step;
        ++steps;
        // The shared clock shows step time while callbacks run, so the frame's own values are
        // saved above and put back at the end.
        time_.time = fixedTime_;
        time_.deltaTime = GameTime::FixedDeltaTime;
        time_.inFixedStep = true;
        {
            ProfileScope scope(profiler_, ProfileSection::PhysicsCallbacks);
            RunPass(fixedList_, &Component::FixedUpdate, "FixedUpdate");
        }
        // Systems step after FixedUpdate; Input relies on this, since its handler resets the
        // touches those callbacks have just read.
        ForSystems([this](System& s) { s.OnPhysicsStep(*this, GameTime::FixedDeltaTime); });
        time_.inFixedStep = false;
    }
    if (profiler_)
        profiler_->Count(ProfileCounter::PhysicsSteps, steps);
    // Too far behind: drop the backlog rather than spiral, in whole steps so physics time
    // stays on the step grid.
    if (fixedTime_ + step <= frameTime)
        fixedTime_ += step * std::floor((frameTime - fixedTime_) / step + 1e-9);
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
}

void World::Frame(float unscaledDelta) {
    // A local copy, so BeginFrame and EndFrame reach the same profiler even if a callback calls
    // SetProfiler in between.
    FrameProfiler* const profiler = profiler_;
    if (profiler)
        profiler->BeginFrame(time_.frameCount + 1);
    AdvanceTime(unscaledDelta);
    ForSystems([this](System& s) { s.OnInput(*this); });
    {
        ProfileScope scope(profiler, ProfileSection::SceneLoad);
        ForSystems([this](System& s) { s.OnSceneLoadPoint(*this); });
    }
    {
        ProfileScope scope(profiler, ProfileSection::Starts);
        RunPendingStarts();
    }
    RunPhysicsSteps();
    {
        ProfileScope scope(profiler, ProfileSection::Starts);
        // Components enabled during the physics steps start here, in time for this frame's Update.
        RunPendingStarts();
    }
    {
        ProfileScope scope(profiler, ProfileSection::FrameCallbacks);
        RunPass(updateList_, &Component::Update, "Update");
    }
    {
        ProfileScope scope(profiler, ProfileSection::DelayedCalls);
        scheduler_.RunCalls();
    }
    {
        ProfileScope scope(profiler, ProfileSection::Sequences);
        scheduler_.RunRoutines();
    }
    ForSystems([this](System& s) { s.OnAnimate(*this); });
    {
        ProfileScope scope(profiler, ProfileSection::LateCallbacks);
        RunPass(lateList_, &Component::LateUpdate, "LateUpdate");
    }
    ForSystems([this](System& s) { s.OnBeforeRender(*this); });
    ForSystems([this](System& s) { s.OnRender(*this); });
    {
        ProfileScope scope(profiler, ProfileSection::Destruction);
        DestroyMarked();
    }
    ForSystems([this](System& s) { s.OnFrameEnd(*this); });
    if (profiler)
        profiler->EndFrame();
}

void World::DestroyMarked() {
    // Destruction may mark more objects (from OnDestroy); loop until none are left.
    while (!destroyObjects_.empty() || !removeComponents_.empty()) {
        // Moved to a local so that callbacks can add to the member queue while this batch is
        // walked; the outer loop picks those up. A Ref is null when an earlier entry already freed
        // the object, such as a child queued after its parent.
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get())
                DestroyNow(*o);
        // Components come after objects, so one whose object has just been freed is skipped and
        // does not get a second OnDestroy.
        auto components = std::move(removeComponents_);
        removeComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get())
                RemoveComponentNow(*c);
    }
}

void World::MarkSubtree(GameObject& object) {
    object.markedForDestroy_ = true;
    for (auto& child : object.children_)
        MarkSubtree(*child);
}

namespace {
// Calls no OnDestroy itself: it stops the routines and pending calls of every component in the
// tree, and DestroyNow runs the hooks afterwards.
void CallOnDestroy(World& world, GameObject& object) {
    for (auto& c : object.Components()) {
        world.GetScheduler().StopAll(*c);
        world.GetScheduler().CancelCalls(*c, nullptr);
    }
    for (auto& child : object.Children())
        CallOnDestroy(world, *child);
}
} // namespace

void World::DestroyNow(GameObject& object) {
    MarkSubtree(object);
    if (object.activeInHierarchy_)
        object.PropagateDeactivate();
    CallOnDestroy(*this, object);
    // OnDestroy for every component that had its creation step, children first.
    std::vector<Component*> awoken;
    // Parents are collected before their children, and the list is then walked backwards. For A
    // with children B and C, the stack yields A, C, B, so the hooks run on B, C, A.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Removed components still waiting for the end of the frame go with their object
        // and get their OnDestroy here; it runs once since the object frees them.
        for (auto& c : o->components_)
            if (c->awoken_)
                awoken.push_back(c.get());
        for (auto& child : o->children_)
            stack.push_back(child.get());
    }
    for (auto it = awoken.rbegin(); it != awoken.rend(); ++it) {
        Component* c = *it;
        // Set before the hook, so calling Destroy on this component from inside it does nothing.
        c->removed_ = true;
        ++hierarchyVersion_;
        Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // The tree is unlinked first and freed after, once every hook has run with all its objects
    // still in memory.
    std::unique_ptr<GameObject> owned = object.Detach();
    owned.reset();
}

void World::RemoveComponentNow(Component& component) {
    if (component.awoken_)
        Guard(&component, "OnDestroy", [&component] { component.OnDestroy(); });
    auto& list = component.owner_->components_;
    // This frees the component, so `component` must not be used after it.
    std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
    ++hierarchyVersion_;
}

} // namespace engine
