/*
 * Drives a world through a parsed script, one command after another, and gathers the outcome in
 * result_. Check tests the script's type, field and operation names without running anything; Run
 * hands each command to Execute, which steps frames, writes fields, calls operations, feeds the
 * input hooks or evaluates a probe. Execute answers with a string: empty lets the script go on,
 * anything else ends the run as a script error. Failed expectations and ignored input are no such
 * errors; they are recorded in result_ and the script continues. World frames are stepped by Frame
 * alone, and the loops around it ask Stopped first.
 */
#include "app/ScenarioRunner.h"

#include "app/Comparison.h"
#include "app/FieldPath.h"
#include "app/NameResolver.h"
#include "app/ObjectFields.h"
#include "app/ScriptParser.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/LabelOverlap.h"

#include <cmath>
#include <exception>
#include <ostream>
#include <sstream>

namespace app {

namespace {

// Joins the names with commas for an error message; an empty list reads as "none", so the message
// still makes sense.
std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::string FieldNames(const engine::TypeInfo& type) {
    std::vector<std::string> names;
    for (const auto& f : type.fields)
        names.push_back(f.name);
    return List(names);
}

std::string OperationNames(const engine::TypeInfo& type) {
    std::vector<std::string> names;
    for (const auto& o : type.operations)
        names.push_back(o.name);
    return List(names);
}

// The type a script names: a registered component type or one of every object's own.
const engine::TypeInfo* FindType(const engine::World& world, const std::string& name) {
    // Looked up first, so a registered type of the same name would not be reached.
    if (const auto* pseudo = ObjectFields::Find(name))
        return pseudo;
    return world.Types().Find(name);
}

std::string UnknownType(const std::string& name) {
    return "unknown component type '" + name + "'";
}

// Tests just the field's name. Steps further into the value are not checked here, since whether
// they exist depends on what the field holds when the command runs.
std::string CheckField(const engine::TypeInfo& type, const std::string& pathText, bool writing) {
    FieldPath path;
    std::string error;
    if (!FieldPath::Parse(pathText, path, error))
        return error;
    const engine::FieldInfo* f = type.FindField(path.Field());
    if (!f)
        return type.name + " has no field '" + path.Field() + "' (its fields: " + FieldNames(type) + ")";
    if (writing && f->readOnly)
        return type.name + "." + path.Field() + " is read-only";
    return {};
}

// The singleton's object; null with `error` when there is none or making it failed.
void* SingletonInstance(const engine::TypeRegistry::Singleton& s, std::string& error) {
    try {
        if (void* instance = s.instance())
            return instance;
        error = "the singleton " + s.name + " does not exist";
    } catch (const std::exception& e) {
        error = "the singleton " + s.name + " is not available: " + e.what();
    }
    return nullptr;
}

// Depth first through the object and its children. The type name must match exactly, so a
// component is not found under the name of a base type. An object marked for destruction adds
// nothing itself, yet its children are still visited and judged by their own mark. Whether an
// object is active plays no part.
void Collect(const engine::GameObject& o, const std::string& type, std::vector<engine::Component*>& out) {
    for (const auto& c : o.Components())
        if (c->Type().name == type && !o.MarkedForDestroy())
            out.push_back(c.get());
    for (const auto& child : o.Children())
        Collect(*child, type, out);
}

} // namespace

// Keeps references to the world and the output stream, so both must outlive the runner. The scene
// manager may be null: scene probes then read index -1 and an empty name, and load commands are
// errors.
ScenarioRunner::ScenarioRunner(engine::World& world, engine::SceneManager* scenes, RunnerSettings settings,
                               std::ostream& out)
    : world_(world), scenes_(scenes), settings_(settings), out_(out) {}

// None of the three conditions is cleared in this file, so once a run has stopped, further calls
// to RunFrames step nothing.
bool ScenarioRunner::Stopped() const {
    return result_.quit || result_.frameLimitHit || result_.error.has_value();
}

void ScenarioRunner::Frame() {
    // Tested before the frame, so a run that ends exactly on the limit has not hit it: with a
    // limit of 3, three frames run and the fourth call sets the flag. A negative limit means no
    // limit, and 0 allows no frame at all.
    if (settings_.frameLimit >= 0 && result_.frames >= settings_.frameLimit) {
        result_.frameLimitHit = true;
        return;
    }
    if (settings_.beforeFrame)
        settings_.beforeFrame(settings_.frameTime);
    world_.Frame(settings_.frameTime);
    ++result_.frames;
    if (settings_.afterFrame)
        settings_.afterFrame();
    // Asked after the frame and its hook, so the frame in which the game asks to quit is still run
    // and counted in full.
    if (quitRequested_ && quitRequested_())
        result_.quit = true;
}

void ScenarioRunner::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !Stopped(); ++i)
        Frame();
}

// Returns the first problem found, without running a command. Whether a named object exists is not
// tested; that is settled when the command runs.
std::optional<ScriptError> ScenarioRunner::Check(const Script& script) const {
    for (const Command& cmd : script.commands) {
        std::string error;
        const bool reads = cmd.kind == CommandKind::Expect || cmd.kind == CommandKind::Print ||
                           cmd.kind == CommandKind::WaitUntil;
        const bool field = cmd.kind == CommandKind::Set || (reads && cmd.probe.kind == ProbeKind::Field);
        const bool singleton = (cmd.kind == CommandKind::Set && cmd.singleton) ||
                               (reads && cmd.probe.kind == ProbeKind::Singleton);
        // Set and Call carry their target on the command itself, while the reading commands carry
        // it in their probe. The three names below hide that difference from the checks that
        // follow.
        const bool onCommand = cmd.kind == CommandKind::Set || cmd.kind == CommandKind::Call;
        const std::string& typeName = onCommand ? cmd.component : cmd.probe.component;
        const std::string& path = onCommand ? cmd.member : cmd.probe.path;
        const std::string& object = onCommand ? cmd.object : cmd.probe.object;
        if (singleton) {
            const auto* s = world_.Types().FindSingleton(typeName);
            if (!s) {
                std::vector<std::string> names;
                for (const auto& known : world_.Types().Singletons())
                    names.push_back(known.name);
                error = "unknown singleton '" + typeName + "' (singletons: " + List(names) + ")";
            } else {
                error = CheckField(*s->type, path, cmd.kind == CommandKind::Set);
            }
        } else if (field || cmd.kind == CommandKind::Call) {
            const engine::TypeInfo* type = FindType(world_, typeName);
            if (!type)
                error = UnknownType(typeName);
            else if (cmd.kind == CommandKind::Call && !type->FindOperation(cmd.member))
                error = type->name + " has no operation '" + cmd.member +
                        "' (its operations: " + OperationNames(*type) + ")";
            else if (cmd.kind != CommandKind::Call)
                error = CheckField(*type, path, cmd.kind == CommandKind::Set);
            // Leaving the object out works only when a single object carries the type. A type that
            // every object has cannot single one out, so the name is required.
            if (error.empty() && object.empty() && ObjectFields::Find(typeName) &&
                cmd.kind != CommandKind::Call)
                error = "every object has a " + typeName + ": name the object";
        }
        if (!error.empty())
            return ScriptError{cmd.file.empty() ? script.file : cmd.file, cmd.line, error};
    }
    return std::nullopt;
}

// Stops at the first command that returns an error. That command is not counted: its line goes
// into result_.error, while lastLine stays at the last one that finished. A quit does not by
// itself make the script incomplete; if the last command causes it, every command has run and
// completed is still true.
void ScenarioRunner::Run(const Script& script) {
    std::size_t ran = 0;
    for (const Command& cmd : script.commands) {
        if (Stopped())
            break;
        if (settings_.trace)
            out_ << "> " << cmd.source << "\n";
        std::string error = Execute(cmd);
        if (!error.empty()) {
            result_.error = ScriptError{cmd.file.empty() ? script.file : cmd.file, cmd.line, error};
            break;
        }
        ++ran;
        result_.lastLine = cmd.line;
        result_.lastFile = cmd.file;
        // Frame asks this as well, but a command that steps no frame, such as a call to an
        // operation that quits, would otherwise let the next command run.
        if (quitRequested_ && quitRequested_())
            result_.quit = true;
    }
    // A wait cut short by the frame limit leaves the script unfinished.
    result_.completed = ran == script.commands.size() && !result_.frameLimitHit && !result_.error;
}

std::string ScenarioRunner::FindObject(const std::string& name, engine::GameObject*& out) const {
    NameResolver names(world_);
    std::string error;
    out = names.Find(name, error);
    return out ? std::string() : error;
}

// On success owner is set, and component is set too unless the type is one that every object has;
// callers must expect a null component with an empty error. Without an object name the whole world
// is searched and exactly one carrier must turn up: none or two is an error, the latter asking for
// the name.
std::string ScenarioRunner::FindComponent(const std::string& object, const std::string& type,
                                          engine::Component*& component, engine::GameObject*& owner) const {
    component = nullptr;
    owner = nullptr;
    if (!FindType(world_, type))
        return UnknownType(type);
    if (object.empty()) {
        std::vector<engine::Component*> found;
        for (const auto& root : world_.Roots())
            Collect(*root, type, found);
        if (found.size() != 1)
            return found.empty()
                       ? "no object carries a " + type
                       : std::to_string(found.size()) + " objects carry a " + type + ": name the object";
        component = found[0];
        owner = &component->Owner();
        return {};
    }
    auto error = FindObject(object, owner);
    if (!error.empty())
        return error;
    if (ObjectFields::Find(type))
        return {};
    component = owner->GetComponentByTypeName(type);
    if (!component)
        return "object \"" + object + "\" has no " + type;
    return {};
}

// Gives ReadField and WriteField one type and instance pair to work with, whether the target is a
// singleton, a component or the object itself. Asking for a singleton can create it, and a failure
// to do so comes back as the error.
std::string ScenarioRunner::FindFieldOwner(bool singleton, const std::string& object,
                                           const std::string& typeName, const engine::TypeInfo*& type,
                                           void*& instance) const {
    std::string error;
    if (singleton) {
        const auto* s = world_.Types().FindSingleton(typeName);
        if (!s)
            return "unknown singleton '" + typeName + "'";
        type = s->type;
        instance = SingletonInstance(*s, error);
        return instance ? std::string() : error;
    }
    engine::Component* component = nullptr;
    engine::GameObject* owner = nullptr;
    error = FindComponent(object, typeName, component, owner);
    if (!error.empty())
        return error;
    // A null component means a type that every object has, whose accessors work on the game object
    // itself.
    type = component ? &component->Type() : ObjectFields::Find(typeName);
    // Reflected accessors expect the complete object, which differs from the Component
    // base when a type lists another base first.
    instance = component ? dynamic_cast<void*>(component) : static_cast<void*>(owner);
    return {};
}

// Reads the field's whole value as JSON and then follows the path's steps into it. On an error out
// is left untouched.
std::string ScenarioRunner::ReadField(const Probe& probe, Json& out) const {
    FieldPath path;
    std::string error;
    if (!FieldPath::Parse(probe.path, path, error))
        return error;
    const engine::TypeInfo* type = nullptr;
    void* instance = nullptr;
    error = FindFieldOwner(probe.kind == ProbeKind::Singleton, probe.object, probe.component, type, instance);
    if (!error.empty())
        return error;
    const engine::FieldInfo* f = type->FindField(path.Field());
    if (!f)
        return type->name + " has no field '" + path.Field() + "' (its fields: " + FieldNames(*type) + ")";
    Json whole;
    try {
        whole = f->get(instance);
    } catch (const std::exception& e) {
        return "reading " + type->name + "." + path.Field() + " failed: " + e.what();
    }
    const Json* part = path.Find(whole, error);
    if (!part)
        return type->name + "." + error;
    // Copied, because part points into the local value, which ends with this call.
    out = *part;
    return {};
}

// Repeats the name and read-only tests that Check makes, so it does not depend on Check having run
// first.
std::string ScenarioRunner::WriteField(const Command& cmd) {
    FieldPath path;
    std::string error;
    if (!FieldPath::Parse(cmd.member, path, error))
        return error;
    const engine::TypeInfo* type = nullptr;
    void* instance = nullptr;
    error = FindFieldOwner(cmd.singleton, cmd.object, cmd.component, type, instance);
    if (!error.empty())
        return error;
    const engine::FieldInfo* f = type->FindField(path.Field());
    if (!f)
        return type->name + " has no field '" + path.Field() + "' (its fields: " + FieldNames(*type) + ")";
    if (f->readOnly)
        return type->name + "." + path.Field() + " is read-only";
    // Without further steps in the path, the given value replaces the whole field.
    Json whole = cmd.value;
    if (!path.Steps().empty()) {
        // Write the one element into the field's whole value, then the whole value back.
        try {
            whole = f->get(instance);
        } catch (const std::exception& e) {
            return "reading " + type->name + "." + path.Field() + " failed: " + e.what();
        }
        Json* part = path.Find(whole, error);
        if (!part)
            return type->name + "." + error;
        *part = cmd.value;
    }
    NameResolver names(world_);
    // A setter that throws ends the script with this command's line, as a refused value does,
    // instead of unwinding through Run.
    try {
        error = f->set(instance, whole, names);
    } catch (const std::exception& e) {
        error = std::string("it failed: ") + e.what();
    }
    if (!error.empty())
        return "cannot set " + type->name + "." + path.Text() + ": " + error;
    return {};
}

// An error means the probe could not be read, which is different from reading a value that does
// not match. The expected value matters only to the scene probe: a string asks for the name, a
// number for the index, and anything else, such as the null that Print passes, gets both as
// [index, name].
std::string ScenarioRunner::Evaluate(const Probe& probe, const Json& expected, Json& out) const {
    switch (probe.kind) {
    case ProbeKind::Scene: {
        const int index = scenes_ ? scenes_->ActiveSceneIndex() : -1;
        const std::string name = scenes_ ? scenes_->ActiveSceneName() : std::string();
        if (expected.is_string())
            out = name;
        else if (expected.is_number())
            out = index;
        else
            out = Json::array({index, name});
        return {};
    }
    // Not finding the object is the answer false here and no error, so a script can expect an
    // object to be gone.
    case ProbeKind::Object: {
        engine::GameObject* o = nullptr;
        out = FindObject(probe.object, o).empty();
        return {};
    }
    case ProbeKind::Active:
    case ProbeKind::Position: {
        engine::GameObject* o = nullptr;
        auto error = FindObject(probe.object, o);
        if (!error.empty())
            return error;
        if (probe.kind == ProbeKind::Active) {
            out = o->ActiveInHierarchy();
        } else {
            const engine::Vector3 p = o->GetTransform().Position();
            out = Json::array({p.x, p.y, p.z});
        }
        return {};
    }
    case ProbeKind::Field:
    case ProbeKind::Singleton:
        return ReadField(probe, out);
    // A missing material is an error, while a material without a main texture reads as null, so a
    // script can expect that.
    case ProbeKind::Texture: {
        const auto* assets = world_.GetSystem<engine::AssetLibrary>();
        const auto* material = assets ? assets->Find<engine::Material>(probe.object) : nullptr;
        if (!material)
            return "no material named \"" + probe.object + "\"";
        const engine::Texture* texture = material->MainTexture();
        out = texture ? Json(texture->Name()) : Json(nullptr);
        return {};
    }
    // For this probe, path holds the text to look for. The answer is the first log line that
    // contains it, or null when no line does.
    case ProbeKind::Log:
        out = nullptr;
        for (const auto& line : world_.Log().Lines())
            if (line.text.find(probe.path) != std::string::npos) {
                out = line.text;
                break;
            }
        return {};
    case ProbeKind::Time:
        out = world_.Time().time;
        return {};
    case ProbeKind::UnscaledTime:
        out = world_.Time().unscaledTime;
        return {};
    case ProbeKind::TimeScale:
        out = world_.Time().timeScale;
        return {};
    case ProbeKind::Overlaps: {
        // A landscape phone screen (19.5:9) and the two desktop sizes.
        static const engine::Vector2 screens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};
        // An empty array means that no labels overlap at any of the sizes. Each entry starts with
        // its size, as in "1280x720: ", so a pair that overlaps at two sizes is listed twice.
        out = Json::array();
        for (const engine::Vector2& screen : screens)
            for (const std::string& pair : engine::OverlappingLabels(world_, screen.x, screen.y))
                out.push_back(std::to_string(static_cast<int>(screen.x)) + "x" +
                              std::to_string(static_cast<int>(screen.y)) + ": " + pair);
        return {};
    }
    case ProbeKind::FrameCount:
        out = world_.Time().frameCount;
        return {};
    }
    return "cannot read this";
}

// Separates two kinds of trouble. An object that cannot be found or a hook that is not set is a
// script error and ends the run. A reason given by the hook means the UI did not take the input:
// it is noted as skipped and printed, and the script goes on.
std::string ScenarioRunner::Pointer(const Command& cmd,
                                    const std::function<std::string(engine::GameObject&)>& hook,
                                    const char* what) {
    engine::GameObject* o = nullptr;
    auto error = FindObject(cmd.object, o);
    if (!error.empty())
        return error;
    if (!hook)
        return std::string(what) + ": this build has no UI system to take it";
    const std::string reason = hook(*o);
    if (!reason.empty()) {
        result_.skipped.push_back({cmd.line, cmd.source, cmd.object, reason, cmd.file});
        out_ << cmd.file << ":" << cmd.line << ": " << what << " on \"" << cmd.object
             << "\" ignored: " << reason << "\n";
    }
    return {};
}

// Records and prints the failure without stopping the script, so one run can report several failed
// expectations.
void ScenarioRunner::Fail(const Command& cmd, const Json& actual, const std::string& reason) {
    result_.failures.push_back({cmd.line, cmd.source, actual, reason, cmd.file});
    // Without the replace handler, dump throws on a string that is not valid UTF-8, and a failed
    // expectation would become an exception.
    out_ << cmd.file << ":" << cmd.line << ": FAILED " << cmd.source << " (actual "
         << actual.dump(-1, ' ', false, Json::error_handler_t::replace)
         << (reason.empty() ? "" : "; " + reason) << ")\n";
}

std::string ScenarioRunner::WaitUntil(const Command& cmd) {
    // Read before every frame, as a player glances at the screen; what cannot be read yet (an
    // object not made yet, or gone) is a condition that does not hold yet.
    const double end = world_.Time().unscaledTime + cmd.seconds - 1e-6;
    Json actual;
    std::string unreadable;
    // The condition is read before the time is tested, so it is read once more after the last
    // frame. With 0 seconds the end already lies just behind the clock, which gives one reading
    // and no frame.
    for (;;) {
        actual = nullptr;
        unreadable = Evaluate(cmd.probe, cmd.value, actual);
        if (unreadable.empty() && Compare(actual, cmd.op, cmd.value, cmd.tolerance).pass) {
            ++result_.passed;
            return {};
        }
        if (Stopped() || world_.Time().unscaledTime >= end)
            break;
        Frame();
    }
    // A frame limit or a quit that cut the wait short is the run's end, not the condition's fault.
    if (Stopped())
        return {};
    // A stream writes 2 seconds as "2", where std::to_string would give "2.000000".
    std::ostringstream seconds;
    seconds << cmd.seconds;
    std::string reason = "not true after " + seconds.str() + " s";
    // Being unable to read the value explains more than a comparison with null would, so it comes
    // first. Otherwise the last value is compared again, this time for its reason.
    if (!unreadable.empty())
        reason += ": " + unreadable;
    else if (const Comparison c = Compare(actual, cmd.op, cmd.value, cmd.tolerance); !c.reason.empty())
        reason += ": " + c.reason;
    Fail(cmd, actual, reason);
    return {};
}

// Relies on the parser for the shape of cmd.value: the get calls below throw when the JSON holds
// another type than the command needs.
std::string ScenarioRunner::Execute(const Command& cmd) {
    switch (cmd.kind) {
    // The small amount taken off the end absorbs rounding. Ten steps of 0.1 add up to
    // 0.9999999999999999 in double precision, so without it a wait of 1 second would run an
    // eleventh frame.
    case CommandKind::Wait: {
        // Unscaled time, so a wait ends while the game is frozen at time scale 0.
        const double end = world_.Time().unscaledTime + cmd.seconds - 1e-6;
        while (!Stopped() && world_.Time().unscaledTime < end)
            Frame();
        return {};
    }
    case CommandKind::Frames:
        RunFrames(cmd.count);
        return {};
    case CommandKind::Load: {
        if (!scenes_)
            return "load: this build has no scene manager";
        // An integer is a build index and anything else is taken as a scene name. Entry is asked
        // before loading, so an unknown scene is reported against this line of the script.
        if (cmd.value.is_number_integer()) {
            const int index = cmd.value.get<int>();
            if (!scenes_->Entry(index))
                return "no scene with build index " + std::to_string(index) + " in the build";
            scenes_->LoadScene(index);
        } else {
            const std::string name = cmd.value.get<std::string>();
            if (!scenes_->Entry(std::string_view(name)))
                return "no scene named \"" + name + "\" in the build";
            scenes_->LoadScene(std::string_view(name));
        }
        return {};
    }
    case CommandKind::Call: {
        engine::Component* component = nullptr;
        engine::GameObject* owner = nullptr;
        auto error = FindComponent(cmd.object, cmd.component, component, owner);
        if (!error.empty())
            return error;
        // FindComponent succeeds without a component for the types every object has, and there is
        // nothing to call on those.
        if (!component)
            return cmd.component + " has no operations";
        const engine::OperationInfo* op = component->Type().FindOperation(cmd.member);
        if (!op)
            return cmd.component + " has no operation '" + cmd.member +
                   "' (its operations: " + OperationNames(component->Type()) + ")";
        NameResolver names(world_);
        std::function<void()> call;
        // Binding checks the arguments and leaves a call ready to run, so an argument that does
        // not fit is reported before the operation starts.
        error = op->bind(*component, cmd.value, names, call);
        if (!error.empty())
            return "call " + cmd.component + "." + cmd.member + ": " + error;
        world_.Guard(component, "scripted call", call);
        return {};
    }
    case CommandKind::Set:
        return WriteField(cmd);
    case CommandKind::Click:
        return Pointer(cmd, input_.click, "click");
    case CommandKind::PointerDown:
        return Pointer(cmd, input_.pointerDown, "pointer down");
    case CommandKind::PointerUp:
        return Pointer(cmd, input_.pointerUp, "pointer up");
    case CommandKind::Slider: {
        const float value = cmd.value.get<float>();
        std::function<std::string(engine::GameObject&)> hook;
        // Wrapped only when the slider hook is set. A lambda around an empty hook would itself
        // count as set and get past the test in Pointer.
        if (input_.slider)
            hook = [this, value](engine::GameObject& o) {
                return input_.slider(o, value);
            };
        return Pointer(cmd, hook, "slider");
    }
    case CommandKind::KeyDown:
    case CommandKind::KeyUp: {
        if (!input_.key)
            return "key: this build has no input module to take it";
        // heldKeys follows what the script holds down, so the report can list keys never released.
        // Releasing a key that is not held changes nothing there but is still passed on.
        const bool down = cmd.kind == CommandKind::KeyDown;
        if (down)
            result_.heldKeys.insert(cmd.member);
        else
            result_.heldKeys.erase(cmd.member);
        input_.key(cmd.member, down);
        return {};
    }
    case CommandKind::Teleport: {
        engine::GameObject* target = nullptr;
        auto error = FindObject(cmd.object, target);
        if (!error.empty())
            return error;
        // A moved transform is a teleport for the physics too: bodies follow it at the next step.
        target->GetTransform().SetPosition(
            {cmd.value[0].get<float>(), cmd.value[1].get<float>(), cmd.value[2].get<float>()});
        return {};
    }
    case CommandKind::MouseMove:
        if (!input_.mouseMove)
            return "mouse: this build has no input module to take it";
        input_.mouseMove(cmd.value[0].get<float>(), cmd.value[1].get<float>());
        return {};
    // Here cmd.count is the finger's number, and fingers_ remembers where each finger that is down
    // was last. A second down, or a move or up without a down, is an error and does not reach the
    // hook.
    case CommandKind::Touch: {
        if (!input_.touch)
            return "touch: this build has no input module to take it";
        auto finger = fingers_.find(cmd.count);
        const bool down = finger != fingers_.end();
        if (cmd.member == "down" && down)
            return "touch down: finger " + std::to_string(cmd.count) + " is down already";
        if (cmd.member != "down" && !down)
            return "touch " + cmd.member + ": finger " + std::to_string(cmd.count) + " is not down";
        // A point in the command wins; without one the finger stays where it was. After a down at
        // (100, 200) and a move to (150, 200), an up without a point is sent at (150, 200). A down
        // without a point lands at (0, 0).
        std::pair<float, float> at = down ? finger->second : std::pair<float, float>{0.0f, 0.0f};
        if (!cmd.value.is_null())
            at = {cmd.value[0].get<float>(), cmd.value[1].get<float>()};
        if (cmd.member == "up")
            fingers_.erase(cmd.count);
        else
            fingers_[cmd.count] = at;
        input_.touch(static_cast<int>(cmd.count), cmd.member, at.first, at.second);
        return {};
    }
    case CommandKind::Axis: {
        if (!input_.axis)
            return "axis: this build has no virtual input to take it";
        // Setting an axis to 0 lets go of it, so result_.axes lists only those still held off
        // centre.
        const float value = cmd.value.get<float>();
        if (value == 0.0f)
            result_.axes.erase(cmd.member);
        else
            result_.axes[cmd.member] = value;
        input_.axis(cmd.member, value);
        return {};
    }
    case CommandKind::ButtonDown:
    case CommandKind::ButtonUp: {
        if (!input_.button)
            return "button: this build has no virtual input to take it";
        const bool held = cmd.kind == CommandKind::ButtonDown;
        if (held)
            result_.heldButtons.insert(cmd.member);
        else
            result_.heldButtons.erase(cmd.member);
        input_.button(cmd.member, held);
        return {};
    }
    case CommandKind::Echo:
        out_ << cmd.member << "\n";
        return {};
    case CommandKind::Print: {
        Json value;
        auto error = Evaluate(cmd.probe, nullptr, value);
        if (!error.empty())
            return error;
        // Labels the value with the command's own text minus its first word. For "print  time"
        // with two spaces the first cut leaves " time" and the second "time". The source must have
        // something after that first word.
        std::string what = cmd.source.substr(cmd.source.find_first_of(" \t") + 1);
        what = what.substr(what.find_first_not_of(" \t"));
        out_ << what << " = " << value.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
        return {};
    }
    // A probe that cannot be read ends the script here, while WaitUntil treats the same case as
    // not true yet. A comparison that fails is only recorded.
    case CommandKind::Expect: {
        Json actual;
        auto error = Evaluate(cmd.probe, cmd.value, actual);
        if (!error.empty())
            return error;
        const Comparison c = Compare(actual, cmd.op, cmd.value, cmd.tolerance);
        if (c.pass)
            ++result_.passed;
        else
            Fail(cmd, actual, c.reason);
        return {};
    }
    case CommandKind::WaitUntil:
        return WaitUntil(cmd);
    // Plays have to be replaced by the commands of the file they name before the script is run, so
    // meeting one here is an error.
    case CommandKind::Play:
        return "play " + cmd.member + ": the script was not read with its plays in place";
    case CommandKind::Screenshot: {
        // Starts out true, so a missing hook counts as a skip and a run without a display goes on.
        // A hook that clears it turns its reason into a script error, and an empty reason means
        // the screenshot was taken.
        bool skipped = true;
        const std::string reason =
            input_.screenshot ? input_.screenshot(cmd.member, skipped) : "screenshot needs a display";
        if (reason.empty() || !skipped)
            return reason;
        result_.skipped.push_back({cmd.line, cmd.source, cmd.member, reason, cmd.file});
        out_ << cmd.file << ":" << cmd.line << ": screenshot " << cmd.member << " skipped: " << reason
             << "\n";
        return {};
    }
    }
    // Reached only by a kind that has no case above.
    return "unknown command";
}

} // namespace app
