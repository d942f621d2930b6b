#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f; // bools and triggers: 0 or 1
};

// One clip of a 2D blend, placed at a point of the two blend parameters.
struct BlendMotion {
    Vector2 at;
    Ref<AnimationClip> clip;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip; // a plain state; null for a blend state or an empty state
    float speed = 1.0f;
    std::string blendX, blendY; // a blend state's parameters
    std::vector<BlendMotion> motions;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// Moves a layer from `from` ("Any": from every state) to `to` when every condition holds
// and, with an exit time, once the state has played that fraction of its clip.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<TransitionCondition> conditions;
    float exitTime = -1.0f; // normalised time; < 0 means none
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(const std::string& stateName) const;
};

// Parameters, layers, states and transitions of an animation controller, in JSON:
//   {"name": "Robot", "parameters": [{"name": "AxisX", "type": "float"}, {"name": "Power1", "type":
//   "trigger"}],
//    "layers": [{"name": "Base", "default": "Move",
//                "states": [{"name": "Move", "blend": {"x": "AxisX", "y": "AxisY",
//                                "motions": [{"at": [0, 0], "clip": "Idle"}, {"at": [0, 1], "clip":
//                                "Walk"}]}},
//                           {"name": "Power1", "clip": "Power1"}],
//                "transitions": [{"from": "Any", "to": "Power1", "conditions": [{"parameter": "Power1",
//                "mode": "if"}]},
//                                {"from": "Power1", "to": "Move", "exitTime": 1}]}]}
// Clips are named assets; `findClip` looks them up while parsing.
class AnimatorController : public Asset {
public:
    static constexpr const char* AssetKind = "animatorcontroller";
    using ClipLookup = std::function<AnimationClip*(const std::string& name)>;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorParameter* FindParameter(const std::string& name) const;
    static std::unique_ptr<AnimatorController> FromJson(const Json& json, const ClipLookup& findClip,
                                                        std::string& error);
};

} // namespace engine
