#include "engine/core/Scheduler.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// Sums of frame times in double still miss decimal waits by a hair (3 × 1/60 vs 0.05f);
// a wait that is due within this margin counts as due.
constexpr double TimeEpsilon = 1e-6;
} // namespace

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r->handle)
            r->handle.destroy();
}

void Scheduler::AddCall(Component& owner, std::string name, std::function<void()> call, float delay,
                        float rate) {
    calls_.push_back(Call{&owner, owner.LifeHandle(), std::move(name), std::move(call),
                          world_.Time().time + static_cast<double>(std::max(0.0f, delay)), rate});
}

void Scheduler::CancelCalls(const Component& owner, const std::string* name) {
    for (auto& c : calls_)
        if (c.owner == &owner && (!name || c.name == *name))
            c.cancelled = true;
}

bool Scheduler::HasCall(const Component& owner, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner && c.name == name; });
}

void Scheduler::AddDestroy(Object& target, float delay) {
    destroys_.push_back(
        DelayedDestroy{&target, target.LifeHandle(), world_.Time().time + static_cast<double>(delay)});
}

void Scheduler::RunCalls() {
    const double now = world_.Time().time + TimeEpsilon;
    // Calls added while this pass runs wait for the next frame.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Call& c = calls_[i];
        if (c.cancelled || c.due > now)
            continue;
        if (c.ownerLife.expired()) {
            c.cancelled = true;
            continue;
        }
        if (c.rate >= 0.0f)
            c.due += static_cast<double>(c.rate);
        else
            c.cancelled = true;
        auto call = c.call; // the vector may grow during the call
        Component* owner = c.owner;
        world_.Guard(owner, "delayed call", call);
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });

    const std::size_t destroyCount = destroys_.size();
    for (std::size_t i = 0; i < destroyCount; ++i) {
        DelayedDestroy& d = destroys_[i];
        if (d.due <= now && !d.life.expired()) {
            world_.Destroy(d.target);
            d.life.reset();
        }
    }
    std::erase_if(destroys_, [](const DelayedDestroy& d) { return d.life.expired(); });
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    std::unique_ptr<Running> running;
    if (spare_.empty()) {
        running = std::make_unique<Running>();
    } else {
        running = std::move(spare_.back());
        spare_.pop_back();
        *running = Running{};
    }
    running->id = nextId_++;
    running->owner = &owner;
    running->handle = routine.Release();
    if (!running->handle)
        return 0;
    Running& r = *running;
    routines_.push_back(std::move(running));
    // Room for every entry to be kept once it ends, taken while the list grows anyway.
    if (spare_.capacity() < routines_.capacity())
        spare_.reserve(routines_.capacity());
    if (!Resume(r)) {
        Kill(r);
        return 0;
    }
    return r.id;
}

bool Scheduler::Resume(Running& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (auto error = r.handle.promise().error) {
        r.handle.promise().error = nullptr;
        world_.Guard(r.owner, "timed sequence", [&] { std::rethrow_exception(error); });
        return false;
    }
    if (r.dead || r.handle.done())
        return false;
    r.waitStart = world_.Time().time;
    r.waitFrame = world_.Time().frameCount;
    return true;
}

void Scheduler::Kill(Running& r) {
    r.dead = true;
    // A routine that ends itself (say, by deactivating its own object) is freed once it
    // has suspended again.
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Scheduler::Stop(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id && !r->dead)
            Kill(*r);
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner && !r->dead)
            Kill(*r);
}

int Scheduler::RunningCount(const Component* owner) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [owner](const auto& r) {
        return !r->dead && (!owner || r->owner == owner);
    }));
}

bool Scheduler::Due(const Running& r) const {
    const GameTime& t = world_.Time();
    if (t.frameCount <= r.waitFrame)
        return false;
    const WaitRequest& w = r.handle.promise().wait;
    switch (w.kind) {
    case WaitRequest::Kind::NextFrame:
        return true;
    case WaitRequest::Kind::Seconds:
        return t.time > r.waitStart && t.time - r.waitStart + TimeEpsilon >= static_cast<double>(w.seconds);
    case WaitRequest::Kind::Until:
        return !w.until || w.until();
    }
    return true;
}

void Scheduler::RunRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = *routines_[i];
        if (r.dead)
            continue;
        // A wait condition is game code too: when it fails, its sequence ends like any other.
        bool due = false, failed = true;
        world_.Guard(r.owner, "timed sequence", [&] {
            due = Due(r);
            failed = false;
        });
        if (failed)
            Kill(r);
        if (!due)
            continue;
        if (!Resume(r))
            Kill(r);
        else if (r.dead)
            Kill(r);
    }
    for (auto& r : routines_)
        if (r->dead && r->handle && !r->running)
            Kill(*r);
    // Ended entries wait for the next Start instead of going back to the heap.
    for (auto& r : routines_)
        if (r->dead && !r->running)
            spare_.push_back(std::move(r));
    std::erase_if(routines_, [](const auto& r) { return !r; });
}

} // namespace engine
