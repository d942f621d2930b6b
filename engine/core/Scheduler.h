#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// Delayed calls, repeating calls, delayed destruction and timed sequences, all on scaled
// game time. Run once a frame after the frame callbacks: due calls first, then sequences.
class Scheduler {
public:
    // With room for a busy scene's delayed calls and sequences, so a call or sequence started
    // in play allocates nothing for its entry.
    explicit Scheduler(World& world) : world_(world) {
        calls_.reserve(256);
        routines_.reserve(64);
        spare_.reserve(64);
    }
    ~Scheduler();

    void AddCall(Component& owner, std::string name, std::function<void()> call, float delay, float rate);
    void CancelCalls(const Component& owner, const std::string* name);
    bool HasCall(const Component& owner, const std::string& name) const;
    void AddDestroy(Object& target, float delay);

    // Runs the routine to its first wait; returns 0 when it ended there.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    // Counts the sequences still waiting (for tests).
    int RunningCount(const Component* owner = nullptr) const;

    // The delayed-call pass, then the sequence pass.
    void RunCalls();
    void RunRoutines();

private:
    struct Call {
        Component* owner;
        std::weak_ptr<const LifeToken> ownerLife;
        std::string name;
        std::function<void()> call;
        double due;
        float rate; // < 0: once
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Object* target;
        std::weak_ptr<const LifeToken> life;
        double due;
    };
    struct Running {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        double waitStart = 0.0;
        std::int64_t waitFrame = 0;
        bool running = false;
        bool dead = false;
    };

    // Resumes once; returns false when the routine is over.
    bool Resume(Running& r);
    void Kill(Running& r);
    bool Due(const Running& r) const;

    World& world_;
    std::vector<Call> calls_;
    std::vector<DelayedDestroy> destroys_;
    std::vector<std::unique_ptr<Running>> routines_;
    std::vector<std::unique_ptr<Running>> spare_; // ended, kept for reuse
    RoutineId nextId_ = 1;
};

} // namespace engine
