/*
 * Builds an animation controller from its JSON description and checks it on the way, so that what
 * comes out refers only to parameters, states and clips that were found. Parameters are read
 * first, then each layer in turn: its states, its default state, and last its transitions. That
 * order matters, because blends and conditions are checked against the parameters read so far, and
 * transitions against the finished states of their layer. The first problem ends the load with a
 * null result and one message in the shared error text, so no half-built controller gets out.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"

#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// Matches the whole word, case included. An unknown word returns false and leaves `out` as it was,
// so the caller has to test the result before using the type.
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

// Works like ParseType: an exact match against the table, with `out` written only on success.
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

// Returns the first match, or null. The pointer leads into `states` itself, so it holds only while
// that element stays where it is. FromJson uses it just to test whether a name exists.
const AnimatorState* AnimatorLayer::FindState(const std::string& stateName) const {
    for (const auto& s : states)
        if (s.name == stateName)
            return &s;
    return nullptr;
}

// First match or null, as with FindState. FromJson refuses a second parameter of the same name, so
// in a loaded controller the first match is the only one.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, const ClipLookup& findClip,
                                                                 std::string& error) {
    error.clear(); // the checked reads keep the first problem only
    auto controller = std::make_unique<AnimatorController>();
    std::string name;
    {
        // The name isn't known yet, so this reader labels its messages in general terms. The
        // second reader below can then name the controller in its own.
        JsonFields top(json, "animation controller", error);
        if (!top.Only({"name", "kind", "parameters", "layers"}) || !top.Text("name", name, true))
            return nullptr;
    }
    controller->SetName(name);
    JsonFields fields(json, "animation controller '" + Shortened(name) + "'", error);
    std::string kind;
    fields.Text("kind", kind);
    const std::string& where = fields.Where();
    // Fails through the reader it is handed, so the message carries that reader's place. A null
    // `v` is reported as "nothing", and an empty `findClip` makes every clip name unknown.
    auto clipNamed = [&](JsonFields& at, const Json* v, Ref<AnimationClip>& out) {
        if (!v || !v->is_string())
            return at.Fail("a clip is given by its name, got " + (v ? KindOf(*v) : std::string("nothing")));
        AnimationClip* clip = findClip ? findClip(v->get<std::string>()) : nullptr;
        if (!clip)
            return at.Fail("no animation clip named '" + Shortened(v->get<std::string>()) + "'");
        out = clip;
        return true;
    };

    const Json* parameters = fields.List("parameters");
    const Json* layers = fields.List("layers");
    // Has to come before the loops, which dereference both lists.
    if (!fields.Good())
        return nullptr;
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        const Json& p = (*parameters)[i];
        JsonFields at(p, where + ": parameters[" + std::to_string(i) + "]", error);
        AnimatorParameter parameter;
        std::string type;
        if (!at.Only({"name", "type", "default"}))
            return nullptr;
        if (!at.Text("name", parameter.name) || !at.Text("type", type) || parameter.name.empty() ||
            !ParseType(type, parameter.type)) {
            // The error text keeps the first problem, so a message left by one of the reads above
            // would block the fuller one written here.
            error.clear();
            at.Fail("each parameter needs a \"name\" and a \"type\" (float, int, bool or trigger), got " +
                    KindOf(p));
            return nullptr;
        }
        // Looked up before the push_back below; afterwards the parameter would find itself.
        if (controller->FindParameter(parameter.name)) {
            at.Fail("the parameter '" + Shortened(parameter.name) + "' is declared twice");
            return nullptr;
        }
        if (const Json* d = at.Find("default")) {
            // True and false become 1 and 0 because defaults are held as floats. The declared type
            // isn't compared, so a float parameter may have the default true, which gives 1.
            if (d->is_boolean()) {
                parameter.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
            } else if (!at.Number("default", parameter.defaultValue, -FLT_MAX, FLT_MAX)) {
                error.clear();
                at.Fail("parameter '" + Shortened(parameter.name) +
                        "': \"default\" must be a number or true/false, got " + KindOf(*d));
                return nullptr;
            }
        }
        controller->parameters.push_back(parameter);
    }

    for (std::size_t li = 0; li < layers->size(); ++li) {
        const Json& l = (*layers)[li];
        AnimatorLayer layer;
        // Until the layer is added, the count is its own index: a third layer without a name
        // becomes "Layer 2".
        layer.name = "Layer " + std::to_string(controller->layers.size());
        // Without a "weight", the first layer starts at 1 and the later ones at 0.
        layer.defaultWeight = controller->layers.empty() ? 1.0f : 0.0f;
        {
            JsonFields first(l, where + ": layers[" + std::to_string(li) + "]", error);
            if (!first.Only({"name", "weight", "default", "states", "transitions"}) ||
                !first.Text("name", layer.name))
                return nullptr;
        }
        JsonFields at(l, where + ": layer '" + Shortened(layer.name) + "'", error);
        const Json* states = at.List("states");
        const Json* transitions = at.List("transitions");
        if (!at.Number("weight", layer.defaultWeight, 0.0f, 1.0f) || !states || !transitions)
            return nullptr;
        for (std::size_t si = 0; si < states->size(); ++si) {
            const Json& s = (*states)[si];
            AnimatorState state;
            JsonFields sf(s, at.Where() + ": states[" + std::to_string(si) + "]", error);
            if (!sf.Only({"name", "clip", "speed", "blend"}))
                return nullptr;
            // A missing name passes the plain Text read, as it does for optional fields, so its
            // presence is tested separately.
            if (!sf.Find("name") || !sf.Text("name", state.name)) {
                error.clear();
                at.Fail("each state needs a \"name\"");
                return nullptr;
            }
            if (layer.FindState(state.name)) {
                at.Fail("the state '" + Shortened(state.name) + "' is given twice");
                return nullptr;
            }
            JsonFields stateAt(s, at.Where() + ", state '" + Shortened(state.name) + "'", error);
            if (!stateAt.Number("speed", state.speed, -FLT_MAX, FLT_MAX))
                return nullptr;
            // A state may do without a clip, but a clip that is given has to be found.
            if (stateAt.Find("clip") && !clipNamed(stateAt, stateAt.Find("clip"), state.clip))
                return nullptr;
            if (const Json* b = stateAt.Find("blend")) {
                JsonFields blend(*b, stateAt.Where() + ", blend", error);
                if (!blend.Only({"x", "y", "motions"}) || !blend.Text("x", state.blendX) ||
                    !blend.Text("y", state.blendY))
                    return nullptr;
                // An axis left empty is skipped, so a blend can use one parameter or none.
                for (const std::string* param : {&state.blendX, &state.blendY})
                    if (!param->empty() && !controller->FindParameter(*param)) {
                        stateAt.Fail("the blend parameter '" + Shortened(*param) + "' is not declared");
                        return nullptr;
                    }
                const Json* motions = blend.List("motions");
                if (!motions)
                    return nullptr;
                for (std::size_t mi = 0; mi < motions->size(); ++mi) {
                    const Json& m = (*motions)[mi];
                    JsonFields motionAt(m, blend.Where() + ": motions[" + std::to_string(mi) + "]", error);
                    if (!motionAt.Only({"at", "clip"}))
                        return nullptr;
                    const Json* point = motionAt.Find("at");
                    // Compared as a double before narrowing: 1e39 fits a double but exceeds
                    // FLT_MAX (about 3.4e38), and converting it to float would be undefined.
                    auto coordinate = [](const Json& n) {
                        return n.is_number() && std::abs(n.get<double>()) <= double(FLT_MAX);
                    };
                    // The order of the tests matters: the elements are indexed only once `point`
                    // is known to be an array of two.
                    if (!point || !point->is_array() || point->size() != 2 || !coordinate((*point)[0]) ||
                        !coordinate((*point)[1])) {
                        stateAt.Fail("each motion needs \"at\": [x, y]");
                        return nullptr;
                    }
                    BlendMotion motion;
                    motion.at = {(*point)[0].get<float>(), (*point)[1].get<float>()};
                    if (!clipNamed(stateAt, motionAt.Find("clip"), motion.clip))
                        return nullptr;
                    state.motions.push_back(motion);
                }
            }
            layer.states.push_back(std::move(state));
        }
        // Without a "default" the first state listed is used: Idle then Run gives Idle. A layer
        // with no states keeps an empty name, which the check below lets through.
        layer.defaultState = layer.states.empty() ? std::string() : layer.states.front().name;
        if (!at.Text("default", layer.defaultState))
            return nullptr;
        if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState)) {
            at.Fail("the default state '" + Shortened(layer.defaultState) + "' does not exist");
            return nullptr;
        }
        // All states of the layer are in place by now, so a transition can lead to a state listed
        // after the one it leaves.
        for (std::size_t ti = 0; ti < transitions->size(); ++ti) {
            const Json& t = (*transitions)[ti];
            JsonFields tf(t, at.Where() + ": transitions[" + std::to_string(ti) + "]", error);
            AnimatorTransition transition;
            transition.from = "Any";
            if (!tf.Only({"from", "to", "exitTime", "conditions"}) || !tf.Text("from", transition.from) ||
                !tf.Text("to", transition.to, true) ||
                !tf.Number("exitTime", transition.exitTime, -FLT_MAX, FLT_MAX))
                return nullptr;
            // Only `from` may be "Any" without a state of that name; `to` must always name a real
            // state.
            if (!layer.FindState(transition.to) ||
                (transition.from != "Any" && !layer.FindState(transition.from))) {
                at.Fail("the transition " + JsonPreview(t) + " names a state that does not exist");
                return nullptr;
            }
            const Json* conditions = tf.List("conditions");
            if (!conditions)
                return nullptr;
            for (std::size_t ci = 0; ci < conditions->size(); ++ci) {
                const Json& c = (*conditions)[ci];
                JsonFields cf(c, tf.Where() + ": conditions[" + std::to_string(ci) + "]", error);
                TransitionCondition condition;
                // A condition that gives only a parameter is read as "if".
                std::string mode = "if";
                if (!cf.Only({"parameter", "mode", "threshold"}))
                    return nullptr;
                const bool read = cf.Text("parameter", condition.parameter) && cf.Text("mode", mode) &&
                                  cf.Number("threshold", condition.threshold, -FLT_MAX, FLT_MAX);
                if (!read || !controller->FindParameter(condition.parameter) ||
                    !ParseMode(mode, condition.mode)) {
                    // Cleared for the same reason as for the parameters: one message covers a
                    // failed read, an undeclared parameter and an unknown mode.
                    error.clear();
                    at.Fail("the condition " + JsonPreview(c) +
                            " needs a declared \"parameter\" and a \"mode\" (if, ifnot, greater, less, "
                            "equals, notequal)");
                    return nullptr;
                }
                transition.conditions.push_back(condition);
            }
            layer.transitions.push_back(std::move(transition));
        }
        // Moving the layer is harmless, since its default state and transitions refer to states by
        // name and not by pointer.
        controller->layers.push_back(std::move(layer));
    }
    // The move must be written out: inside a conditional expression the local isn't moved
    // implicitly, and a unique_ptr can't be copied.
    return fields.Good() ? std::move(controller) : nullptr;
}

} // namespace engine
