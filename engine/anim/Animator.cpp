/*
 * Runs a controller's layered state machine on a game object and writes the sampled clips to
 * transforms and active flags. Evaluate is the frame step: Ready builds lookup tables for a new
 * controller, then layer by layer Advance takes transitions, moves the time and fires events, and
 * Apply writes the pose. For an unseen animator only the kept parts are written and behind_ marks
 * the rest as owed; KeepLeft stores states that are left meanwhile, and CatchUp replays them in
 * order. Stored indexes and state pointers belong to the controller in built_.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Field("controller", &Animator::controller)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed)
        .Field("cullingMode", &Animator::cullingMode)
        .ReadOnly("state", &Animator::StateOfLayer0)
        .Property("enabled", &Component::Enabled, &Component::SetEnabled);
}

void Animator::OnEnable() {
    if (auto* system = GetWorld().GetSystem<AnimationSystem>())
        system->Add(*this);
}

void Animator::OnDisable() {
    // A disabled animator leaves its parts as they were last posed, seen or not.
    CatchUp();
    if (auto* system = GetWorld().GetSystem<AnimationSystem>())
        system->Remove(*this);
}

// The setters call this as well as Evaluate, so parameters can be set before the first frame. The
// comparison is by address: a controller edited in place is not built again.
bool Animator::Ready() {
    const AnimatorController* c = controller.Get();
    if (!c)
        return false;
    if (built_ == c)
        return true;
    Build(*c);
    return true;
}

// built_ is set first because Enter reads it. A pose still owed under the previous controller is
// dropped, as its states and target indexes have no meaning in the new tables.
void Animator::Build(const AnimatorController& c) {
    built_ = &c;
    behind_ = false;
    leftCount_ = 0;
    boundsMeasured_ = false;
    values_.clear();
    ++valuesVersion_;
    for (const auto& p : c.parameters)
        values_.push_back(p.defaultValue);
    targets_.clear();
    clipTargets_.clear();
    // Transitions are tried every frame: their states and parameters are found here, once,
    // and each state keeps the ones that can leave it.
    checks_.clear();
    rules_.assign(c.layers.size(), {});
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        const AnimatorLayer& def = c.layers[i];
        // There is one list per state and one more for a layer without a state. With 3 states,
        // list 3 serves the null state, which is the index Enter gives it.
        rules_[i].assign(def.states.size() + 1, {});
        for (const auto& t : def.transitions) {
            Rule rule;
            rule.any = t.from == "Any";
            rule.from = rule.any ? nullptr : def.FindState(t.from);
            rule.to = def.FindState(t.to);
            rule.exitTime = t.exitTime;
            // The conditions of all rules lie in one flat list: a rule with first 4 and count 2
            // owns checks_[4] and checks_[5].
            rule.first = checks_.size();
            rule.count = t.conditions.size();
            for (const auto& cond : t.conditions) {
                Check check;
                // A name that is not found gives -1, which Value reads as 0.
                check.parameter = ParameterIndex(cond.parameter, false);
                check.mode = cond.mode;
                check.threshold = cond.threshold;
                const AnimatorParameter* p = c.FindParameter(cond.parameter);
                check.trigger = p && p->type == ParameterType::Trigger;
                checks_.push_back(check);
            }
            // An Any rule is copied into every list, including the one for no state; another rule
            // goes to the state it leaves. The lists keep the order of definition, and
            // TakeTransitions lets the first match win.
            for (std::size_t k = 0; k <= def.states.size(); ++k) {
                const AnimatorState* from = k < def.states.size() ? &def.states[k] : nullptr;
                if (rule.any || (from && from == rule.from))
                    rules_[i][k].push_back(rule);
            }
        }
    }
    // An animator that rests unseen keeps what each state set when it left it: room for every
    // state up front, so that going unseen in play allocates nothing.
    leftCount_ = 0;
    if (cullingMode != AnimatorCullingMode::AlwaysAnimate) {
        // The count starts at 1 because a state with a clip of its own still puts one motion into
        // the layer.
        std::size_t states = 0, motions = 1;
        for (const auto& layer : c.layers)
            for (const auto& state : layer.states) {
                ++states;
                motions = std::max(motions, state.motions.size());
            }
        if (left_.size() < states)
            left_.resize(states);
        for (Left& l : left_)
            l.motions.reserve(motions);
    }
    // Every clip's targets are made room for now: entering a state for the first time in play
    // allocates nothing.
    for (const auto& layer : c.layers)
        for (const auto& state : layer.states) {
            if (const AnimationClip* clip = state.clip.Get())
                TargetsOf(*clip);
            for (const auto& m : state.motions)
                if (const AnimationClip* clip = m.clip.Get())
                    TargetsOf(*clip);
        }
    // Looking the paths up here also records the parts that are missing, which is how Target later
    // notices that one has arrived.
    for (const ClipTargets& clip : clipTargets_)
        for (const AnimationTrack& track : clip.clip->tracks)
            Target(track.path);
    layers_.assign(c.layers.size(), Layer{});
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        std::size_t motions = 1;
        for (const auto& state : c.layers[i].states)
            motions = std::max(motions, state.motions.size());
        layers_[i].motions.reserve(motions);
        // The base layer starts at full weight whatever default the controller gives it.
        layers_[i].weight = i == 0 ? 1.0f : c.layers[i].defaultWeight;
        Enter(layers_[i], i, c.layers[i].FindState(c.layers[i].defaultState), 0.0f);
    }
}

// A condition on an unknown parameter therefore compares with 0: less than 0.5 holds, greater than
// 0.5 does not.
float Animator::Value(int parameter) const {
    return parameter >= 0 && static_cast<std::size_t>(parameter) < values_.size()
               ? values_[static_cast<std::size_t>(parameter)]
               : 0.0f;
}

int Animator::ParameterIndex(const std::string& name, bool warn) const {
    if (const AnimatorController* c = controller.Get())
        for (std::size_t i = 0; i < c->parameters.size(); ++i)
            if (c->parameters[i].name == name)
                return static_cast<int>(i);
    // The insert succeeds the first time a name is seen, so a script that sets a wrong name every
    // frame logs one warning.
    if (warn && warned_.insert(name).second)
        GetWorld().Log().Warning("animator on '" + Owner().Name() + "' has no parameter '" + name + "'");
    return -1;
}

// Integers, flags and triggers all end up here, because each parameter is stored as a float. The
// version moves only on a real change, so writing the same value every frame does not make the
// layers try their transitions again.
void Animator::SetFloat(const std::string& name, float value) {
    if (!Ready())
        return;
    if (int i = ParameterIndex(name, true); i >= 0)
        if (float& v = values_[static_cast<std::size_t>(i)]; v != value) {
            v = value;
            ++valuesVersion_;
        }
}

// Reading does not build the tables: before the first build there are no values, and the answer is
// 0.
float Animator::GetFloat(const std::string& name) const {
    const int i = ParameterIndex(name, false);
    return i >= 0 && static_cast<std::size_t>(i) < values_.size() ? values_[static_cast<std::size_t>(i)]
                                                                  : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    SetFloat(name, static_cast<float>(value));
}
// The conversion cuts towards zero, so 2.7 reads as 2 and -2.7 as -2.
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(GetFloat(name));
}
void Animator::SetBool(const std::string& name, bool value) {
    SetFloat(name, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(const std::string& name) const {
    return GetFloat(name) != 0.0f;
}
// The trigger stays at 1 across frames until a transition that tests it fires, or until it is
// reset.
void Animator::SetTrigger(const std::string& name) {
    SetFloat(name, 1.0f);
}
void Animator::ResetTrigger(const std::string& name) {
    SetFloat(name, 0.0f);
}

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Ready() || layer < 0 || layer >= LayerCount())
        return;
    const float w = std::clamp(weight, 0.0f, 1.0f);
    // A silent layer writes nothing more, but its time runs on. What it still owes is stored now,
    // with the time of its last write; catching up later would otherwise show a moment the layer
    // never wrote.
    if (w <= 0.0f)
        KeepLeft(static_cast<std::size_t>(layer));
    layers_[static_cast<std::size_t>(layer)].weight = w;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

// The reference points into the controller's state, or to one shared empty string, so it must not
// outlive the controller.
const std::string& Animator::CurrentState(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= LayerCount() || !layers_[static_cast<std::size_t>(layer)].state)
        return none;
    return layers_[static_cast<std::size_t>(layer)].state->name;
}

namespace {
// A blend state takes the length of its first motion's clip, whatever the weights are. Without a
// clip the length counts as one second, which gives exit times and normalized times something to
// measure against.
float StateLength(const AnimatorState& s) {
    if (const AnimationClip* c = s.clip.Get())
        return c->length;
    if (!s.motions.empty())
        if (const AnimationClip* c = s.motions.front().clip.Get())
            return c->length;
    return 1.0f;
}
} // namespace

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !layers_[static_cast<std::size_t>(layer)].state)
        return 0.0f;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    // The result is not wrapped: a looping clip of 2 seconds stands at 2.5 after 5 seconds.
    return l.time / StateLength(*l.state);
}

// A negative layer means the first layer that has the state; otherwise just the given one is
// tried. The start is a share of the state's length: 0.5 of a 2 second clip starts at 1 second. If
// no layer takes the state, a warning is logged and nothing changes.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!Ready())
        return;
    const AnimatorController& c = *built_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != i)
            continue;
        if (const AnimatorState* s = c.layers[i].FindState(state)) {
            Enter(layers_[i], i, s, normalizedTime * StateLength(*s));
            return;
        }
    }
    GetWorld().Log().Warning("animator on '" + Owner().Name() + "' has no state '" + state + "'");
}

void Animator::Enter(Layer& layer, std::size_t index, const AnimatorState* state, float time) {
    const std::vector<AnimatorState>& states = built_->layers[index].states;
    // This must come before the fields are overwritten, because it copies the old state, time and
    // motions.
    KeepLeft(index);
    layer.wrote = false;
    // A value the version counter does not reach in practice, so the rules of the new state are
    // tried at the next call.
    layer.triedAt = ~std::uint64_t{0};
    layer.state = state;
    // The state must lie in this layer's own array, since its index is the distance from the
    // start. Null gets the index after the last state.
    layer.stateIndex = state ? static_cast<std::size_t>(state - states.data()) : states.size();
    layer.time = time;
    layer.motions.clear();
    layer.blend = false;
    layer.blendX = layer.blendY = -1;
    if (!state)
        return;
    // A clip of the state's own takes precedence: its motions are then ignored.
    if (const AnimationClip* c = state->clip.Get()) {
        layer.motions.push_back({c, TargetsOf(*c), 1.0f});
        return;
    }
    // Motions without a clip are left out here and skipped in Reweigh in the same way; that keeps
    // the weights lined up with the right clips.
    for (const auto& m : state->motions)
        if (const AnimationClip* c = m.clip.Get())
            layer.motions.push_back({c, TargetsOf(*c), 1.0f});
    if (!state->motions.empty()) {
        layer.blend = true;
        layer.blendX = ParameterIndex(state->blendX, false);
        layer.blendY = ParameterIndex(state->blendY, false);
    }
}

// At most one transition is taken per call, and the first rule that passes wins.
void Animator::TakeTransitions(Layer& layer, std::size_t index) {
    // Conditions read only the parameters: with none changed since the last try, and no exit
    // time to wait for, the answer is the same.
    if (layer.triedAt == valuesVersion_)
        return;
    const std::vector<Rule>& rules = rules_[index][layer.stateIndex];
    for (const Rule& t : rules) {
        // Without conditions such a rule would restart its target state over and over. One with
        // conditions may enter its own state again, which lets a trigger restart it.
        if (t.any && layer.state && layer.state == t.to && t.count == 0)
            continue;
        if (t.count == 0 && t.exitTime < 0.0f)
            continue; // would fire every frame
        // The exit time is a share of the state's length, and the conditions must hold too. With
        // 0.9 and a clip of 2 seconds the rule can pass from 1.8 seconds on.
        if (t.exitTime >= 0.0f && (!layer.state || layer.time < t.exitTime * StateLength(*layer.state)))
            continue;
        bool pass = true;
        for (std::size_t k = t.first; k < t.first + t.count && pass; ++k) {
            const Check& cond = checks_[k];
            const float v = Value(cond.parameter);
            switch (cond.mode) {
            case ConditionMode::If:
                pass = v != 0.0f;
                break;
            case ConditionMode::IfNot:
                pass = v == 0.0f;
                break;
            case ConditionMode::Greater:
                pass = v > cond.threshold;
                break;
            case ConditionMode::Less:
                pass = v < cond.threshold;
                break;
            case ConditionMode::Equals:
                pass = v == cond.threshold;
                break;
            case ConditionMode::NotEqual:
                pass = v != cond.threshold;
                break;
            }
        }
        if (!pass)
            continue;
        // The triggers of the rule that fires are used up; ordinary parameters and the triggers of
        // other rules keep their values.
        for (std::size_t k = t.first; k < t.first + t.count; ++k)
            if (checks_[k].trigger && checks_[k].parameter >= 0)
                values_[static_cast<std::size_t>(checks_[k].parameter)] = 0.0f;
        // Other layers may have remembered a failed try with the trigger still set, so the version
        // has to move for them to look again.
        ++valuesVersion_;
        Enter(layer, index, t.to, 0.0f);
        return;
    }
    // Reached when no rule passed. A rule with an exit time can come true through time alone, so a
    // state that has one is tried again every frame.
    if (std::none_of(rules.begin(), rules.end(), [](const Rule& r) { return r.exitTime >= 0.0f; }))
        layer.triedAt = valuesVersion_;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    for (const auto& e : clip.events) {
        // The window leaves out its start and includes its end, so an event on the edge between
        // two frames fires once: one at 1.0 fires for 0.9 to 1.0 and not for 1.0 to 1.1. The
        // second test lets an event at 0 fire when the clip starts.
        if (!(e.time > from && e.time <= to) && !(from == 0.0f && e.time == 0.0f && to > 0.0f))
            continue;
        // Every component of this object that has the operation gets the call.
        for (const auto& c : Owner().Components()) {
            const OperationInfo* op = c->Type().FindOperation(e.operation);
            if (!op)
                continue;
            struct NoRefs : RefResolver {
                GameObject* ResolveObject(const Json&, std::string& error) override {
                    error = "animation events take no references";
                    return nullptr;
                }
            } refs;
            std::function<void()> call;
            // The call is made when bind reports nothing; an operation that does not bind without
            // arguments is passed over silently.
            if (op->bind(*c, Json(), refs, call).empty())
                GetWorld().Guard(c.get(), "animation event", call);
        }
    }
}

void Animator::Advance(Layer& layer, std::size_t index, float dt) {
    // Transitions go first, so a state entered in this frame already moves on by this frame's
    // step.
    TakeTransitions(layer, index);
    if (!layer.state)
        return;
    const float step = dt * speed * layer.state->speed;
    const float from = layer.time;
    layer.time += step;
    // A layer at weight 0 plays silently: its clips' events do not fire.
    if (const AnimationClip* clip = layer.state->clip.Get();
        clip && !clip->events.empty() && step > 0.0f && layer.weight > 0.0f) {
        if (clip->loop && clip->length > 0.0f) {
            // The state's time is not wrapped, so the place in the loop is found here. With a
            // length of 2, a start of 3.9 and a step of 0.2, a is 1.9 and b is 2.1: the calls
            // cover 1.9 to 2 and then 0 to 0.1, where an event at 0 fires as well.
            const float a = std::fmod(from, clip->length);
            const float b = a + step;
            FireEvents(*clip, a, std::min(b, clip->length));
            if (b > clip->length)
                FireEvents(*clip, 0.0f, b - clip->length);
        } else if (from < clip->length) {
            // The window is cut at the clip's end. Once the clip is over its time still runs on,
            // which exit times rely on, but no event fires.
            FireEvents(*clip, from, std::min(layer.time, clip->length));
        }
    }
}

// An empty path is the animated object itself. Found parts come from the cache, while a part that
// is missing or gone is searched for again on each call.
GameObject* Animator::Target(const std::string& path) {
    if (path.empty())
        return &Owner();
    auto it = targets_.find(path);
    if (it != targets_.end() && it->second)
        return it->second.Get();
    const bool missing = it != targets_.end();
    GameObject* found = Owner().FindChild(path);
    targets_[path] = found;
    if (found && missing)
        boundsMeasured_ = false; // a part that came later may reach further
    return found;
}

// An index is handed out instead of a pointer because the list may grow and move. States that play
// the same clip share one entry, and with it the cached targets and held keys.
std::size_t Animator::TargetsOf(const AnimationClip& clip) {
    auto it = std::find_if(clipTargets_.begin(), clipTargets_.end(),
                           [&](const ClipTargets& c) { return c.clip == &clip; });
    if (it != clipTargets_.end())
        return static_cast<std::size_t>(it - clipTargets_.begin());
    ClipTargets made;
    made.clip = &clip;
    made.targets.resize(clip.tracks.size());
    made.held.resize(clip.tracks.size());
    // A path names one part, so tracks move the same property of a part only when they share
    // the path and the property; such a clip averages them on the blending path.
    for (std::size_t i = 0; i < clip.tracks.size() && made.distinct; ++i)
        for (std::size_t k = 0; k < i && made.distinct; ++k)
            made.distinct = clip.tracks[i].path != clip.tracks[k].path ||
                            clip.tracks[i].property != clip.tracks[k].property;
    // Marks clips with tracks that must be written even while unseen, matching the split Wanted
    // makes, so that ApplyMotions can skip the others at once.
    made.kept = std::any_of(clip.tracks.begin(), clip.tracks.end(), [](const AnimationTrack& t) {
        return t.property == TrackProperty::Active || t.path.empty();
    });
    clipTargets_.push_back(std::move(made));
    return clipTargets_.size() - 1;
}

namespace {
// The time a clip shows after `time` seconds in its state.
float ClipTime(const AnimationClip& clip, float time) {
    // A looping clip of 2 seconds shows 1 after 5 seconds. Without a loop the time runs past the
    // end, where sampling stays on the last key.
    return clip.loop && clip.length > 0.0f ? std::fmod(time, clip.length) : time;
}

// Positions and scales travel in the x, y and z of a quaternion, so one held value serves three
// properties. Activity is never reported as held.
bool Holds(const Transform& tr, TrackProperty property, const Quaternion& value) {
    switch (property) {
    case TrackProperty::Position:
        return tr.LocalPosition() == Vector3{value.x, value.y, value.z};
    case TrackProperty::Scale:
        return tr.LocalScale() == Vector3{value.x, value.y, value.z};
    case TrackProperty::Rotation:
        return tr.LocalRotation() == value;
    case TrackProperty::Active:
        break;
    }
    return false;
}

// The value is read back from the transform after a write, as the setter may store something else
// than it was given, such as a rotation brought to unit length.
Quaternion Written(const Transform& tr, TrackProperty property) {
    switch (property) {
    case TrackProperty::Position:
        return {tr.LocalPosition().x, tr.LocalPosition().y, tr.LocalPosition().z, 0.0f};
    case TrackProperty::Scale:
        return {tr.LocalScale().x, tr.LocalScale().y, tr.LocalScale().z, 0.0f};
    case TrackProperty::Rotation:
        return tr.LocalRotation();
    case TrackProperty::Active:
        break;
    }
    return {};
}

// Sets the rotation `q` (unit length) as a layer at weight `w` sets it.
void SetRotation(Transform& tr, Quaternion q, float w) {
    if (w >= 1.0f) {
        // Kept on the current rotation's side, as the slerp towards it would.
        if (Quaternion::Dot(tr.LocalRotation(), q) < 0.0f)
            q = Quaternion{-q.x, -q.y, -q.z, -q.w};
        tr.SetLocalRotation(q);
    } else {
        // A partial weight moves the part from where it stands now towards q. The sample may be
        // slightly off unit length, so it is normalised before the slerp.
        tr.SetLocalRotation(Quaternion::Slerp(tr.LocalRotation(), q.Normalized(), w));
    }
}
} // namespace

bool Animator::Wanted(Parts parts, const AnimationTrack& track, const GameObject* target) const {
    if (parts == Parts::All)
        return true;
    // Activity and the object's own transform are written even while unseen, because culling and
    // other objects may depend on them; the remaining tracks are what CatchUp owes. Each track
    // falls into exactly one of the two groups, so nothing is written twice.
    const bool kept = track.property == TrackProperty::Active || target == &Owner();
    return kept == (parts == Parts::Kept);
}

void Animator::Reweigh(Layer& layer) {
    // A blend state weighs its clips by their nearness to the blend parameters.
    const Vector2 at{Value(layer.blendX), Value(layer.blendY)};
    float total = 0.0f;
    std::size_t k = 0;
    for (const auto& m : layer.state->motions) {
        if (!m.clip.Get())
            continue;
        const float d2 = (m.at - at).SqrMagnitude();
        // Weights fall with the square of the distance: clips at distances 1 and 2 get 1 and 0.25,
        // which become 0.8 and 0.2 once divided by the total. A clip right at the point gets a
        // huge weight instead of a division by 0.
        const float w = d2 < 1e-8f ? 1e8f : 1.0f / d2;
        if (k < layer.motions.size())
            layer.motions[k++].weight = w;
        total += w;
    }
    for (Motion& m : layer.motions)
        m.weight /= total;
}

void Animator::Apply(Layer& layer, Parts parts) {
    // Catching up asks whether the layer has written, not what it weighs now.
    if (!layer.state || layer.motions.empty() ||
        (parts == Parts::Behind ? !layer.wrote : layer.weight <= 0.0f))
        return;
    if (parts != Parts::Behind) {
        // Catching up shows the weights of the frame it stands for, not today's parameters.
        if (layer.blend)
            Reweigh(layer);
        // Noted even when just the kept parts are written: the two fields tell CatchUp that this
        // layer owes a pose, and at which weight.
        layer.wrote = true;
        layer.wroteWeight = layer.weight;
    }
    ApplyMotions(layer.motions, layer.blend, layer.time, layer.wroteWeight, parts);
}

void Animator::ApplyMotions(std::vector<Motion>& motions, bool blend, float time, float weight, Parts parts) {
    if (parts == Parts::Kept && std::none_of(motions.begin(), motions.end(),
                                             [&](const Motion& m) { return clipTargets_[m.targets].kept; }))
        return;
    // A lone clip with no two tracks on the same value can be written straight to its parts.
    // Anything else is summed first, so that no track simply overwrites another.
    if (!blend && motions.size() == 1 && clipTargets_[motions[0].targets].distinct)
        ApplyOne(motions[0], ClipTime(*motions[0].clip, time), weight, parts);
    else
        Blend(motions, time, weight, parts);
}

void Animator::ApplyOne(const Motion& motion, float t, float w, Parts parts) {
    const AnimationClip& clip = *motion.clip;
    ClipTargets& clipTargets = clipTargets_[motion.targets];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        GameObject* target = clipTargets.targets[i].Get();
        if (!target) {
            // Not found yet, or gone: children may come later.
            clipTargets.targets[i] = Target(track.path);
            if (!(target = clipTargets.targets[i].Get()))
                continue;
        }
        if (!Wanted(parts, track, target))
            continue;
        Transform& tr = target->GetTransform();
        Held& held = clipTargets.held[i];
        // Just a full-weight write can be skipped later. A partial one moves the part a little
        // further each time, so it has to run every frame.
        const int key = w >= 1.0f && track.property != TrackProperty::Active ? track.HeldKey(t) : -1;
        // Both tests are needed: the key tells that the clip still shows the same value, and Holds
        // tells that nothing else has moved the part since.
        if (key >= 0 && key == held.key && Holds(tr, track.property, held.value))
            continue;
        switch (track.property) {
        case TrackProperty::Position: {
            const Vector3 v = track.Sample(t);
            tr.SetLocalPosition(w >= 1.0f ? v : Vector3::Lerp(tr.LocalPosition(), v, w));
            break;
        }
        case TrackProperty::Scale: {
            const Vector3 v = track.Sample(t);
            tr.SetLocalScale(w >= 1.0f ? v : Vector3::Lerp(tr.LocalScale(), v, w));
            break;
        }
        case TrackProperty::Rotation:
            // Setting a rotation brings it to unit length (blending renormalises its sum).
            SetRotation(tr, track.SampleRotationNearUnit(t), w);
            break;
        case TrackProperty::Active:
            // Activity cannot be blended, so it is set outright from half weight on. The object
            // itself is left out: once inactive, it would no longer be evaluated and its clip
            // could not switch it back on.
            if (w >= 0.5f && target != &Owner())
                target->SetActive(track.Sample(t).x >= 0.5f);
            break;
        }
        // Between keys this stores -1, so the next held key is written at least once before it can
        // be skipped.
        held.key = key;
        if (key >= 0)
            held.value = Written(tr, track.property);
    }
}

void Animator::Blend(std::vector<Motion>& motions, float time, float w, Parts parts) {
    // One pose per object and property, whichever clips move it.
    poses_.clear();
    for (const Motion& motion : motions) {
        const AnimationClip* clip = motion.clip;
        const float mw = motion.weight;
        const float t = ClipTime(*clip, time);
        ClipTargets& clipTargets = clipTargets_[motion.targets];
        std::vector<Ref<GameObject>>& targets = clipTargets.targets;
        for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
            const AnimationTrack& track = clip->tracks[i];
            // This path writes every part: what ApplyOne kept of them may be stale from now on.
            clipTargets.held[i].key = -1;
            GameObject* target = targets[i].Get();
            if (!target) {
                // Not found yet, or gone: children may come later.
                targets[i] = Target(track.path);
                if (!(target = targets[i].Get()))
                    continue;
            }
            if (!Wanted(parts, track, target))
                continue;
            const int property = static_cast<int>(track.property);
            // Tracks of different clips that move the same property of the same object meet in one
            // entry.
            auto it = std::find_if(poses_.begin(), poses_.end(), [&](const Pose& p) {
                return p.target == target && p.property == property;
            });
            if (it == poses_.end()) {
                // The rotation starts at four zeros, not at identity, because it is a running sum.
                poses_.push_back(Pose{target, property, {}, Quaternion{0, 0, 0, 0}, 0.0f});
                it = poses_.end() - 1;
            }
            Pose& pose = *it;
            if (track.property == TrackProperty::Rotation) {
                Quaternion q = track.SampleRotation(t);
                // Opposite quaternions are the same turn but would cancel in the sum, so each
                // sample is put on the side of the sum so far. The first one meets zeros, has a
                // dot of 0 and stays as it is.
                if (Quaternion::Dot(q, pose.rotation) < 0.0f)
                    q = Quaternion{-q.x, -q.y, -q.z, -q.w};
                pose.rotation = Quaternion{pose.rotation.x + q.x * mw, pose.rotation.y + q.y * mw,
                                           pose.rotation.z + q.z * mw, pose.rotation.w + q.w * mw};
            } else {
                pose.sum = pose.sum + track.Sample(t) * mw;
            }
            // The total counts just the clips that reach this part. If one clip of weight 0.8
            // moves it to 10, the sum is 8 and 8 / 0.8 gives 10 again, not a value pulled towards
            // 0.
            pose.weight += mw;
        }
    }
    for (const Pose& pose : poses_) {
        GameObject* target = pose.target;
        if (pose.weight <= 0.0f)
            continue;
        Transform& tr = target->GetTransform();
        switch (static_cast<TrackProperty>(pose.property)) {
        case TrackProperty::Position:
            tr.SetLocalPosition(w >= 1.0f ? pose.sum / pose.weight
                                          : Vector3::Lerp(tr.LocalPosition(), pose.sum / pose.weight, w));
            break;
        case TrackProperty::Scale:
            tr.SetLocalScale(w >= 1.0f ? pose.sum / pose.weight
                                       : Vector3::Lerp(tr.LocalScale(), pose.sum / pose.weight, w));
            break;
        case TrackProperty::Rotation:
            SetRotation(tr, pose.rotation.Normalized(), w);
            break;
        case TrackProperty::Active:
            // The weighted share of active clips decides: 0.8 for active against 0.2 for inactive
            // leaves the part active.
            if (w >= 0.5f && target != &Owner())
                target->SetActive(pose.sum.x / pose.weight >= 0.5f);
            break;
        }
    }
}

void Animator::Evaluate(float dt, bool posed) {
    if (!Ready())
        return;
    // An owed pose is laid down before this frame's, so parts that the current states do not move
    // still end where earlier states left them.
    if (posed)
        CatchUp();
    else
        behind_ = true; // before the transitions, so the states they leave are kept
    // Layers go upwards because a higher one blends over what the lower ones have just written.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Advance(layers_[i], i, dt);
        Apply(layers_[i], posed ? Parts::All : Parts::Kept);
    }
}

void Animator::KeepLeft(std::size_t index) {
    Layer& layer = layers_[index];
    // Nothing is stored unless a pose is owed and this state has been written since it was
    // entered.
    if (!behind_ || !layer.wrote || !layer.state || layer.motions.empty())
        return;
    // The stored copy now stands for this pose; without this CatchUp would apply the layer a
    // second time, at a later moment.
    layer.wrote = false;
    // A state kept before is outdone by this later visit: it moves the same parts.
    auto first = left_.begin();
    auto last = left_.begin() + static_cast<std::ptrdiff_t>(leftCount_);
    auto same =
        std::find_if(first, last, [&](const Left& l) { return l.layer == index && l.state == layer.state; });
    if (same != last) {
        // With A, B, C stored and A left again, the order becomes B, C, A. The last slot is then
        // overwritten and the count stays the same.
        std::rotate(same, same + 1, last);
    } else {
        // Slots from leftCount_ on are spare and get reused; the list grows when no spare is left.
        if (leftCount_ == left_.size())
            left_.emplace_back();
        ++leftCount_;
    }
    Left& kept = left_[leftCount_ - 1];
    kept.layer = index;
    kept.state = layer.state;
    kept.time = layer.time;
    kept.weight = layer.wroteWeight;
    kept.blend = layer.blend;
    // Copying into the slot's own buffer uses the room reserved by Build, and the layer keeps its
    // buffer for the next state.
    kept.motions.assign(layer.motions.begin(), layer.motions.end());
}

// The cost depends on how many states were left while unseen, not on how many frames went by,
// since one write per state stands for all of its frames.
void Animator::CatchUp() {
    if (!behind_)
        return;
    behind_ = false;
    // In the order they were set: a later state outdoes an earlier one where both move a part,
    // a higher layer a lower one, and the current states everything before them.
    for (std::size_t k = 0; k < leftCount_; ++k) {
        Left& l = left_[k];
        ApplyMotions(l.motions, l.blend, l.time, l.weight, Parts::Behind);
    }
    // The count alone goes back to 0; the slots keep their buffers for the next time.
    leftCount_ = 0;
    for (Layer& layer : layers_)
        Apply(layer, Parts::Behind);
}

bool Animator::NeedsEveryPose() const {
    for (std::size_t i = 1; i < layers_.size(); ++i) {
        // Whatever its state: a transition this frame may give it clips.
        if (layers_[i].weight > 0.0f && layers_[i].weight < 1.0f)
            return true;
    }
    return false;
}

// The measured radius leaves out the scale of the object and its parents, which is multiplied in
// on each call because it may change at any time. A radius of 1.5 on an object scaled by 2 under a
// parent scaled by 3 gives 9. The largest axis counts at each level, so the bound errs on the
// large side.
float Animator::BoundsRadius() {
    if (!boundsMeasured_)
        MeasureBounds();
    float scale = 1.0f;
    for (const GameObject* o = &Owner(); o; o = o->Parent()) {
        const Vector3& s = o->GetTransform().LocalScale();
        scale *= std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    }
    return boundsRadius_ * scale;
}

void Animator::MeasureBounds() {
    // Build and Target clear this flag when the clips or the parts change, and the next
    // BoundsRadius measures again.
    boundsMeasured_ = true;
    // How far the clips move and scale each part they name, at most.
    struct Reach {
        std::string_view path;
        float position = 0.0f; // world units from the part's parent
        float scale = 0.0f;
    };
    std::vector<Reach> reach;
    auto note = [&reach](const AnimationClip* clip) {
        if (!clip)
            return;
        for (const AnimationTrack& track : clip->tracks) {
            // Turning a part or switching it on or off does not lengthen the link to its parent,
            // so those tracks do not count.
            if (track.property != TrackProperty::Position && track.property != TrackProperty::Scale)
                continue;
            auto it = std::find_if(reach.begin(), reach.end(),
                                   [&](const Reach& r) { return r.path == track.path; });
            if (it == reach.end())
                it = reach.insert(reach.end(), Reach{track.path});
            // The keys are enough: between two of them a linear blend gets no further from the
            // origin than the further one.
            for (const Vector3& v : track.values) {
                if (track.property == TrackProperty::Position)
                    it->position = std::max(it->position, v.Magnitude());
                else
                    it->scale = std::max({it->scale, std::abs(v.x), std::abs(v.y), std::abs(v.z)});
            }
        }
    };
    if (built_)
        for (const AnimatorLayer& layer : built_->layers)
            for (const AnimatorState& state : layer.states) {
                note(state.clip.Get());
                for (const BlendMotion& m : state.motions)
                    note(m.clip.Get());
            }
    // However the parts turn, each lies no further from the object than the lengths of the
    // links down to it, each as long as its clips ever make it.
    float radius = 0.0f;
    auto extent = [](const GameObject& o, float scale) {
        const MeshRenderer* mesh = o.GetComponent<MeshRenderer>();
        // Half the diagonal of a box of this size, so that it fits whichever way it turns: a size
        // of 2, 2, 1 has the length 3 and gives 1.5.
        return mesh ? 0.5f * mesh->size.Magnitude() * scale : 0.0f;
    };
    // The lambda is handed to itself as `self` so that it can go down the tree; the reach and
    // scale it passes on cover all links above.
    auto walk = [&](auto&& self, const GameObject& parent, float parentReach, float parentScale) -> void {
        for (const auto& child : parent.Children()) {
            const Transform& t = child->GetTransform();
            const Vector3& s = t.LocalScale();
            // Where the part stands now counts too, since it may rest outside what the clips ever
            // set.
            float link = t.LocalPosition().Magnitude();
            float own = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            for (const Reach& r : reach)
                if (r.path == child->Name()) {
                    link = std::max(link, r.position);
                    own = std::max(own, r.scale);
                }
            // A part 2 units from its parent, with a scale of 3 above it and a reach of 1 so far,
            // lies at most 1 + 2 · 3 = 7 away.
            const float at = parentReach + link * parentScale;
            const float scale = parentScale * own;
            radius = std::max(radius, at + extent(*child, scale));
            self(self, *child, at, scale);
        }
    };
    // The walk visits children only, so the object's own mesh is measured first. Its scale counts
    // as 1 here because BoundsRadius multiplies it in.
    radius = extent(Owner(), 1.0f);
    walk(walk, Owner(), 0.0f, 1.0f);
    boundsRadius_ = radius;
}

} // namespace engine
