#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorCullingMode.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class AnimationClip;
struct AnimationTrack;

// Plays an animation controller on its object: parameters, one current state per layer,
// layer weights, clip sampling onto the object's transforms and the clips' events. It
// advances once a frame in scaled time, after the timed sequences and before the late
// frame callbacks, so it stands still at time scale 0.
class Animator : public Component {
public:
    static constexpr const char* TypeName = "Animator";
    static void Describe(TypeBuilder<Animator>& type);

    Ref<AnimatorController> controller;
    bool applyRootMotion = false; // the clips move the object; read by the game's controllers
    float speed = 1.0f;           // playback rate of every layer
    // Whether the parts are posed while no camera shows the object (see AnimatorCullingMode).
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Jumps to `state` at once. Layer -1: the first layer that has the state.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    void SetLayerWeight(int layer, float weight); // 0..1; layer 0 always plays fully
    float GetLayerWeight(int layer) const;
    int LayerCount() const;
    const std::string& CurrentState(int layer = 0) const; // "" without a controller
    float NormalizedTime(int layer = 0) const;            // 1 = one play of the state's clip
    std::string StateOfLayer0() const { return CurrentState(0); }

    // Advances every layer by `dt` seconds and applies the pose; the engine calls it. Unposed
    // (`posed` false), only what parts are shown and the object's own tracks are set, and the
    // pose of the parts below it falls behind until CatchUp or a posed Evaluate.
    void Evaluate(float dt, bool posed = true);
    // Sets the parts an unposed Evaluate left behind to the pose they would have had had every
    // frame been posed: the current states' at their times, and where no current state moves
    // a part, the last state that did.
    void CatchUp();
    bool PoseBehind() const { return behind_; }
    // A layer between weight 0 and 1 blends from the pose the parts had the frame before, so
    // while one plays every frame is posed, seen or not.
    bool NeedsEveryPose() const;
    // A sphere about the object's position (world units) that holds every mesh below it in
    // every pose its controller's clips can give, measured when the controller is first
    // played and again when a part is found later.
    float BoundsRadius();

    void OnEnable() override;
    void OnDisable() override;

private:
    // A clip of the current state, with its blend weight and the objects its tracks move.
    struct Motion {
        const AnimationClip* clip = nullptr;
        std::size_t targets = 0; // index into clipTargets_
        float weight = 1.0f;
    };
    struct Layer {
        const AnimatorState* state = nullptr;
        std::size_t stateIndex = 0; // of `state` in its layer; the state count when none
        float time = 0.0f;          // seconds in the state
        float weight = 0.0f;
        // The state's clips and blend parameters, looked up when the state is entered.
        std::vector<Motion> motions;
        bool blend = false; // the motions are weighed by the blend parameters each frame
        int blendX = -1;
        int blendY = -1;
        std::uint64_t triedAt = ~std::uint64_t{0}; // valuesVersion_ when its transitions last failed
        bool wrote = false;                        // set its state's pose (or would have) since entering it
        float wroteWeight = 0.0f;                  // the layer's weight when it last did
    };
    // Which tracks an application sets.
    enum class Parts {
        All,
        Kept,   // unposed: what parts are shown, and tracks on the object itself
        Behind, // catching up: the transforms of the parts below the object
    };
    // What a layer last set before it left a state (or went to weight 0) while the pose was
    // behind: the parts only that state moved must show it after catching up.
    struct Left {
        std::size_t layer = 0;
        const AnimatorState* state = nullptr;
        float time = 0.0f;
        float weight = 1.0f;
        bool blend = false;
        std::vector<Motion> motions;
    };
    // A condition with its parameter looked up once (-1: the controller has none such).
    struct Check {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
        bool trigger = false; // reset when its transition is taken
    };
    // A transition with its states looked up once; its checks are checks_[first, first + count).
    struct Rule {
        bool any = false;                    // from every state
        const AnimatorState* from = nullptr; // null with `any` or a state the layer lacks
        const AnimatorState* to = nullptr;
        float exitTime = -1.0f;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    bool Ready();
    void Build(const AnimatorController& c);
    int ParameterIndex(const std::string& name, bool warn) const;
    float Value(int parameter) const;
    void Advance(Layer& layer, std::size_t index, float dt);
    void TakeTransitions(Layer& layer, std::size_t index);
    void Enter(Layer& layer, std::size_t index, const AnimatorState* state, float time);
    void FireEvents(const AnimationClip& clip, float from, float to);
    void Apply(Layer& layer, Parts parts);
    void Reweigh(Layer& layer);
    void ApplyMotions(std::vector<Motion>& motions, bool blend, float time, float weight, Parts parts);
    // The common case: one clip whose tracks each move their own part.
    void ApplyOne(const Motion& motion, float t, float weight, Parts parts);
    void Blend(std::vector<Motion>& motions, float time, float weight, Parts parts);
    bool Wanted(Parts parts, const AnimationTrack& track, const GameObject* target) const;
    void KeepLeft(std::size_t index);
    void MeasureBounds();
    GameObject* Target(const std::string& path);
    // The index in clipTargets_ of the objects a clip's tracks move (found by name when first
    // applied, and kept).
    std::size_t TargetsOf(const AnimationClip& clip);

    // One pose being blended: the object and property a track moves.
    struct Pose {
        GameObject* target = nullptr;
        int property = 0; // TrackProperty
        Vector3 sum;
        Quaternion rotation{0, 0, 0, 0};
        float weight = 0.0f;
    };
    // What a track wrote last while it showed a key unchanged: while it still shows that
    // key and the part still holds the value, writing it again would change nothing.
    struct Held {
        int key = -1;                 // AnimationTrack::HeldKey; -1: nothing kept
        Quaternion value{0, 0, 0, 0}; // a rotation, or a position or scale in x, y, z
    };
    struct ClipTargets {
        const AnimationClip* clip = nullptr;
        std::vector<Ref<GameObject>> targets; // per track
        std::vector<Held> held;               // per track
        bool distinct = true;                 // no two tracks move the same property of the same part
        bool kept = false; // some track is set unposed too (shown parts, the object itself)
    };

    const AnimatorController* built_ = nullptr;
    std::vector<float> values_;
    std::uint64_t valuesVersion_ = 0; // counts changes of values_
    std::vector<Layer> layers_;
    // Per layer, per state index (the state count for a layer without a state): the
    // transitions that can leave it, "Any" ones included, in the controller's order.
    std::vector<std::vector<std::vector<Rule>>> rules_;
    std::vector<Check> checks_;
    std::unordered_map<std::string, Ref<GameObject>> targets_;
    std::vector<ClipTargets> clipTargets_;
    // Kept from frame to frame so that applying a pose allocates nothing.
    std::vector<Pose> poses_;
    mutable std::unordered_set<std::string> warned_;
    bool behind_ = false;
    std::vector<Left> left_; // the first leftCount_ are in use, oldest first; kept for reuse
    std::size_t leftCount_ = 0;
    float boundsRadius_ = 0.0f;
    bool boundsMeasured_ = false;
};

} // namespace engine
