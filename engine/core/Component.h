#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;
struct GameTime;

// Identifies one running timed sequence of a component; 0 is none.
using RoutineId = std::uint64_t;

// Which per-frame callbacks a component type overrides; only those are called.
enum CallbackMask : std::uint8_t {
    CallsFixedUpdate = 1,
    CallsUpdate = 2,
    CallsLateUpdate = 4,
};

// A behaviour attached to a scene object. The engine calls the lifecycle hooks; game code
// overrides the ones it needs (they are public so the engine can see which are overridden).
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const GameTime& Time() const;
    const TypeInfo& Type() const { return *type_; }

    bool Enabled() const { return enabled_; }
    // Disabling stops the callbacks but leaves timed sequences waiting.
    void SetEnabled(bool enabled);
    // The object is active in the hierarchy and this component is enabled.
    bool IsActiveAndEnabled() const;

    // Lifecycle, called by the engine only.
    virtual void Awake() {}       // once, when the object is first active, even if disabled
    virtual void OnEnable() {}    // after Awake and at every enabling while active
    virtual void OnDisable() {}   // mirrors OnEnable
    virtual void Start() {}       // once, while enabled, before the first frame callback
    virtual void FixedUpdate() {} // every physics step (0.02 s of game time)
    virtual void Update() {}      // every frame
    virtual void LateUpdate() {}  // every frame, after timed sequences
    virtual void OnDestroy() {}   // when destroyed, if Awake ran

    // Runs `routine` at once up to its first wait; it ends when the object is deactivated or
    // destroyed. Refused (returns 0, logs) while the object is inactive.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    // Ends this component's sequences only.
    void StopAllCoroutines();

    // Calls `call` after `delay` seconds of game time; runs even when disabled or inactive.
    void Invoke(std::string name, std::function<void()> call, float delay);
    // As Invoke, then again every `rate` seconds.
    void InvokeRepeating(std::string name, std::function<void()> call, float delay, float rate);
    // Cancels every pending call of this component.
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

private:
    friend class GameObject;
    friend class World;
    friend class ComponentList;

    void EnterActive(); // the object became active in the hierarchy
    void LeaveActive(); // the object stops being active in the hierarchy
    void JoinLists();
    void LeaveLists();

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;    // enabled and active: in the frame lists
    bool removed_ = false; // marked for removal at end of frame
    bool startQueued_ = false;
    int fixedSlot_ = -1;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
};

} // namespace engine
