/*
 * Switches a component between live and idle and passes its timed work on to the world's
 * scheduler. The owning object's activation drives EnterActive and LeaveActive, while game code
 * drives SetEnabled; they meet in JoinLists and LeaveLists, which keep live_ in step with the
 * world's frame lists. Flags and lists change before the matching hook runs, so a hook that calls
 * back into these methods sees the new state.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
World& Component::GetWorld() const {
    return owner_->GetWorld();
}
const GameTime& Component::Time() const {
    return owner_->GetWorld().Time();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !removed_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    ++owner_->world_->hierarchyVersion_;
    // Without an active object only the flag changes; EnterActive reads it when the object becomes
    // active.
    if (!owner_->InWorld() || !owner_->ActiveInHierarchy() || removed_)
        return;
    World& world = GetWorld();
    if (enabled && !awoken_) {
        // Enabled by a sibling's hook during the activation, before its own turn: its
        // creation step must still come first.
        EnterActive();
    } else if (enabled) {
        JoinLists();
        world.Guard(this, "OnEnable", [this] { OnEnable(); });
    } else if (live_) {
        // live_ is still false when Awake disables its own component, so OnDisable does not run
        // without an earlier OnEnable.
        LeaveLists();
        world.Guard(this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::EnterActive() {
    if (removed_)
        return; // removed before its object became active: it never takes part
    World& world = GetWorld();
    if (!awoken_) {
        awoken_ = true;
        world.Guard(this, "Awake", [this] { Awake(); });
    }
    // Tested again because Awake may have disabled or removed the component or deactivated its
    // object. If Awake switched it off and on again, SetEnabled has already made it live, and
    // live_ prevents a second OnEnable.
    if (enabled_ && !live_ && !removed_ && owner_->ActiveInHierarchy()) {
        JoinLists();
        world.Guard(this, "OnEnable", [this] { OnEnable(); });
    }
}

void Component::LeaveActive() {
    World& world = GetWorld();
    // Done before the live_ test because a disabled component can still have timed sequences
    // waiting.
    world.GetScheduler().StopAll(*this);
    if (live_) {
        LeaveLists();
        world.Guard(this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::JoinLists() {
    World& world = GetWorld();
    live_ = true;
    if (callbacks_ & CallsFixedUpdate)
        world.fixedList_.Add(*this);
    if (callbacks_ & CallsUpdate)
        world.updateList_.Add(*this);
    if (callbacks_ & CallsLateUpdate)
        world.lateList_.Add(*this);
    if (!started_)
        world.QueueStart(*this);
}

void Component::LeaveLists() {
    World& world = GetWorld();
    live_ = false;
    // Remove ignores a component without a slot, so callbacks_ need not be checked here.
    world.fixedList_.Remove(*this);
    world.updateList_.Remove(*this);
    world.lateList_.Remove(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!owner_->InWorld() || !owner_->ActiveInHierarchy() || removed_) {
        GetWorld().Log().Warning("a timed sequence of " + Type().name + " on '" + owner_->Name() +
                                 "' cannot start: the object is inactive");
        return 0;
    }
    return GetWorld().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    GetWorld().GetScheduler().Stop(id);
}
void Component::StopAllCoroutines() {
    GetWorld().GetScheduler().StopAll(*this);
}

void Component::Invoke(std::string name, std::function<void()> call, float delay) {
    // The negative rate takes the place of the interval that InvokeRepeating passes, so the call
    // runs once.
    GetWorld().GetScheduler().AddCall(*this, std::move(name), std::move(call), delay, -1.0f);
}

void Component::InvokeRepeating(std::string name, std::function<void()> call, float delay, float rate) {
    GetWorld().GetScheduler().AddCall(*this, std::move(name), std::move(call), delay, rate);
}

void Component::CancelInvoke() {
    // A null name selects every pending call.
    GetWorld().GetScheduler().CancelCalls(*this, nullptr);
}
void Component::CancelInvoke(const std::string& name) {
    GetWorld().GetScheduler().CancelCalls(*this, &name);
}
bool Component::IsInvoking(const std::string& name) const {
    return GetWorld().GetScheduler().HasCall(*this, name);
}

} // namespace engine
