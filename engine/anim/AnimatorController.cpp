#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"

namespace engine {

namespace {

bool ParseType(const std::string& text, ParameterType& out) {
    if (text == "float")
        out = ParameterType::Float;
    else if (text == "int")
        out = ParameterType::Int;
    else if (text == "bool")
        out = ParameterType::Bool;
    else if (text == "trigger")
        out = ParameterType::Trigger;
    else
        return false;
    return true;
}

bool ParseMode(const std::string& text, ConditionMode& out) {
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"if", ConditionMode::If},           {"ifnot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notequal", ConditionMode::NotEqual}};
    for (const auto& [name, mode] : modes)
        if (text == name) {
            out = mode;
            return true;
        }
    return false;
}

} // namespace

const AnimatorState* AnimatorLayer::FindState(const std::string& stateName) const {
    for (const auto& s : states)
        if (s.name == stateName)
            return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, const ClipLookup& findClip,
                                                                 std::string& error) {
    auto controller = std::make_unique<AnimatorController>();
    const std::string name = json.value("name", std::string());
    if (name.empty()) {
        error = "an animation controller needs a \"name\"";
        return nullptr;
    }
    controller->SetName(name);
    const std::string where = "animation controller '" + name + "'";
    auto clipNamed = [&](const Json& v, Ref<AnimationClip>& out, const std::string& at) {
        if (!v.is_string()) {
            error = where + ": " + at + ": a clip is given by its name, got " + v.dump();
            return false;
        }
        AnimationClip* clip = findClip ? findClip(v.get<std::string>()) : nullptr;
        if (!clip) {
            error = where + ": " + at + ": no animation clip named '" + v.get<std::string>() + "'";
            return false;
        }
        out = clip;
        return true;
    };

    for (const auto& p : json.value("parameters", Json::array())) {
        AnimatorParameter parameter;
        parameter.name = p.value("name", std::string());
        if (parameter.name.empty() || !ParseType(p.value("type", std::string()), parameter.type)) {
            error = where +
                    ": each parameter needs a \"name\" and a \"type\" (float, int, bool or trigger), got " +
                    p.dump();
            return nullptr;
        }
        if (p.contains("default")) {
            const Json& d = p["default"];
            if (!d.is_number() && !d.is_boolean()) {
                error = where + ": parameter '" + parameter.name +
                        "': \"default\" must be a number or true/false";
                return nullptr;
            }
            parameter.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        controller->parameters.push_back(parameter);
    }

    for (const auto& l : json.value("layers", Json::array())) {
        AnimatorLayer layer;
        layer.name = l.value("name", std::string("Layer ") + std::to_string(controller->layers.size()));
        layer.defaultWeight = l.value("weight", controller->layers.empty() ? 1.0f : 0.0f);
        const std::string at = "layer '" + layer.name + "'";
        for (const auto& s : l.value("states", Json::array())) {
            AnimatorState state;
            state.name = s.value("name", std::string());
            if (state.name.empty()) {
                error = where + ": " + at + ": each state needs a \"name\"";
                return nullptr;
            }
            state.speed = s.value("speed", 1.0f);
            const std::string stateAt = at + ", state '" + state.name + "'";
            if (s.contains("clip") && !clipNamed(s["clip"], state.clip, stateAt))
                return nullptr;
            if (s.contains("blend")) {
                const Json& b = s["blend"];
                state.blendX = b.value("x", std::string());
                state.blendY = b.value("y", std::string());
                for (const std::string* param : {&state.blendX, &state.blendY})
                    if (!param->empty() && !controller->FindParameter(*param)) {
                        error =
                            where + ": " + stateAt + ": the blend parameter '" + *param + "' is not declared";
                        return nullptr;
                    }
                for (const auto& m : b.value("motions", Json::array())) {
                    BlendMotion motion;
                    const Json at2 = m.value("at", Json::array());
                    if (!at2.is_array() || at2.size() != 2 || !at2[0].is_number() || !at2[1].is_number()) {
                        error = where + ": " + stateAt + ": each motion needs \"at\": [x, y]";
                        return nullptr;
                    }
                    motion.at = {at2[0].get<float>(), at2[1].get<float>()};
                    if (!clipNamed(m.value("clip", Json()), motion.clip, stateAt))
                        return nullptr;
                    state.motions.push_back(motion);
                }
            }
            layer.states.push_back(std::move(state));
        }
        layer.defaultState =
            l.value("default", layer.states.empty() ? std::string() : layer.states.front().name);
        if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState)) {
            error = where + ": " + at + ": the default state '" + layer.defaultState + "' does not exist";
            return nullptr;
        }
        for (const auto& t : l.value("transitions", Json::array())) {
            AnimatorTransition transition;
            transition.from = t.value("from", std::string("Any"));
            transition.to = t.value("to", std::string());
            transition.exitTime = t.value("exitTime", -1.0f);
            if (!layer.FindState(transition.to) ||
                (transition.from != "Any" && !layer.FindState(transition.from))) {
                error =
                    where + ": " + at + ": the transition " + t.dump() + " names a state that does not exist";
                return nullptr;
            }
            for (const auto& c : t.value("conditions", Json::array())) {
                TransitionCondition condition;
                condition.parameter = c.value("parameter", std::string());
                condition.threshold = c.value("threshold", 0.0f);
                if (!controller->FindParameter(condition.parameter) ||
                    !ParseMode(c.value("mode", std::string("if")), condition.mode)) {
                    error = where + ": " + at + ": the condition " + c.dump() +
                            " needs a declared \"parameter\" and a \"mode\" (if, ifnot, greater, less, "
                            "equals, notequal)";
                    return nullptr;
                }
                transition.conditions.push_back(condition);
            }
            layer.transitions.push_back(std::move(transition));
        }
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

} // namespace engine
