/*
 * Turns the JSON of a scene or a template into a FilePlan, the checked form that objects are built
 * from. Both entry points go through ReadRoots, which walks the tree with ReadObject; an object's
 * settings, placement, components and ids are taken before its children. Placing a template leads
 * back into ReadTemplate, so one read can cross several files, sharing the stack of open templates
 * and the set of failed ones. Problems go to one error list and reading carries on where it can;
 * the entry points compare the error count before and after to decide whether to return a plan.
 */
#include "engine/scene/PlanReader.h"

#include "engine/core/Reflection.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/Template.h"

#include <algorithm>
#include <functional>
#include <map>

namespace engine {

namespace {

// ReadObject reports a key that is not listed here as unknown, so a new object setting needs an
// entry here as well as the code that reads it.
const std::vector<std::string> ObjectKeys = {"id",       "name",       "tag",      "layer",
                                             "active",   "position",   "rotation", "scale",
                                             "children", "components", "template", "overrides"};
// Leaves out "id", "children", "template" and "overrides": an override changes an object inside a
// copy, but cannot give it another id, add children or place a further template.
const std::vector<std::string> OverrideKeys = {"name",     "tag",      "layer", "active",
                                               "position", "rotation", "scale", "components"};
const std::vector<std::string> SceneKeys = {"name", "objects"};

bool Known(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Object settings hold no references; anything that asks for one is a mistake in the reader.
class NoReferences : public RefResolver {
public:
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "no references here";
        return nullptr;
    }
};

template <class K, class V> std::vector<std::string> Keys(const std::map<K, V>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

// An empty list gives "no components", so that the message in ReadOverrides still reads as a
// sentence.
std::string TypeNames(const std::vector<const TypeInfo*>& types) {
    std::string out;
    for (const TypeInfo* t : types)
        out += (out.empty() ? "" : ", ") + t->name;
    return out.empty() ? "no components" : out;
}

} // namespace

// Made anew by each ReadRoots call, so ids must be unique within one file only; a template may use
// the same ids as the scene that places it.
struct PlanReader::FileState {
    FilePlan& plan;
    std::map<std::string, std::string> declared; // id -> where it was first given
};

PlanReader::PlanReader(const TypeRegistry& types, const AssetLibrary* assets, ErrorList& errors)
    : types_(types), assets_(assets), errors_(errors) {}

std::shared_ptr<const FilePlan> PlanReader::ReadScene(const Json& document, const std::string& source) {
    // The list may already hold errors from earlier reads, so success is judged by whether the
    // count grows from here, not by whether the list is empty.
    const std::size_t before = errors_.Count();
    if (!document.is_object()) {
        errors_.Add(source +
                    ": a scene file must be a JSON object {\"name\": ..., \"objects\": [...]}, got " +
                    detail::Kind(document));
        return nullptr;
    }
    for (const auto& [key, value] : document.items())
        if (!Known(SceneKeys, key))
            errors_.Add(source + ": unknown key " + Quote(key) + " at the top level" +
                        Suggest(key, SceneKeys));
    // A bad or missing name does not end the read: it stays empty here and the objects are still
    // checked, so that one run reports their problems too.
    std::string name;
    auto n = document.find("name");
    if (n == document.end())
        errors_.Add(source + ": the scene has no \"name\"");
    else if (!n->is_string() || n->get<std::string>().empty())
        errors_.Add(source + ": the scene's \"name\" must be a non-empty text, got " + detail::Kind(*n));
    else
        name = n->get<std::string>();
    auto objects = document.find("objects");
    std::shared_ptr<const FilePlan> plan;
    if (objects == document.end())
        errors_.Add(source + ": the scene has no \"objects\" list");
    else if (!objects->is_array())
        errors_.Add(source + ": \"objects\" must be a list of objects, got " + detail::Kind(*objects));
    else
        plan = ReadRoots(*objects, source, name, "objects");
    return errors_.Count() > before ? nullptr : plan;
}

std::shared_ptr<const FilePlan> PlanReader::ReadTemplate(const Template& source) {
    // The plan is stored on the template itself and shared by every placement. It holds TypeInfo
    // and FieldInfo pointers, so it is reused only when it was made with this same registry
    // object, compared by address.
    if (source.plan_ && source.planTypes_ == &types_)
        return source.plan_;
    // Returns null without adding an error, because the template's own problems were listed the
    // first time. The caller has to report its side, as ReadPlacement does.
    if (failed_.count(&source))
        return nullptr;
    // A template that is still on the stack is being placed inside itself. This has to be tested
    // before the depth limit, or a short cycle would be followed round until it was reported as
    // too much nesting.
    auto loop = std::find(reading_.begin(), reading_.end(), &source);
    if (loop != reading_.end()) {
        std::string chain;
        // The chain starts at the first visit of the repeated template, leaving out whatever led
        // to it. With T, A and B open and B placing A, it reads A -> B -> A, without T.
        for (auto it = loop; it != reading_.end(); ++it)
            chain += Quote((*it)->Name()) + " -> ";
        errors_.Add(source.Source() + ": template " + Quote(source.Name()) + " places a copy of itself (" +
                    chain + Quote(source.Name()) + ")");
        failed_.insert(&source);
        return nullptr;
    }
    // Counts the templates open right now. With 16 open, the next one that still has to be read is
    // refused.
    if (reading_.size() >= MaxTemplateNesting) {
        errors_.Add(source.Source() + ": template " + Quote(source.Name()) + " is placed " +
                    std::to_string(reading_.size()) + " copies deep (inside " +
                    Quote(reading_.front()->Name()) + "); at most " + std::to_string(MaxTemplateNesting) +
                    " templates may sit inside each other");
        failed_.insert(&source);
        return nullptr;
    }
    const std::size_t before = errors_.Count();
    reading_.push_back(&source);
    // The description is wrapped in a one-element array, so a template plan has exactly one root;
    // AddIds relies on that when it takes the front one. The path "root" tells ReadRoots to leave
    // out the index.
    auto plan = ReadRoots(Json::array({source.Description()}), source.Source(), source.Name(), "root");
    reading_.pop_back();
    // Errors from templates placed inside this one count too, so a bad inner template makes the
    // outer ones fail as well.
    if (errors_.Count() > before) {
        failed_.insert(&source);
        return nullptr;
    }
    source.plan_ = plan;
    source.planTypes_ = &types_;
    return plan;
}

// Fills a new plan from a list of object trees and returns it even when errors were found; the
// callers decide whether to keep it.
std::shared_ptr<FilePlan> PlanReader::ReadRoots(const Json& objects, const std::string& source,
                                                const std::string& name, const std::string& path) {
    auto plan = std::make_shared<FilePlan>();
    plan->name = name;
    plan->source = source;
    FileState state{*plan, {}};
    // Sized before the loop because ReadObject fills each element through a reference, which
    // growing the vector would leave dangling.
    plan->roots.resize(objects.size());
    for (std::size_t i = 0; i < objects.size() && !errors_.Full(); ++i)
        ReadObject(objects[i], path == "root" ? path : path + "[" + std::to_string(i) + "]", state,
                   plan->roots[i]);
    return plan;
}

// Fills `out` from one object and then its children. Most problems are reported without stopping,
// so a single object can yield several errors.
void PlanReader::ReadObject(const Json& json, const std::string& path, FileState& file, ObjectPlan& out) {
    const std::string& source = file.plan.source;
    if (!json.is_object()) {
        errors_.Add(source + ": " + path + ": an object must be a JSON object {\"id\": ..., ...}, got " +
                    detail::Kind(json));
        return;
    }
    auto id = json.find("id");
    auto name = json.find("name");
    // A slash is refused because AddIds joins ids with it to name objects inside placed templates;
    // an id "a/b" could not be told from object b inside copy a.
    const bool idGood = id != json.end() && id->is_string() && !id->get<std::string>().empty() &&
                        id->get<std::string>().find('/') == std::string::npos;
    // This prefix starts the object's messages and is passed on to the other readers. It has to
    // begin with the source and ": ", since the duplicate id message below cuts off exactly that
    // many characters.
    std::string where = source + ": object ";
    where += idGood ? Quote(id->get<std::string>()) : "at " + path;
    if (name != json.end() && name->is_string())
        where += " (" + Shortened(name->get<std::string>()) + ")";

    if (id == json.end())
        errors_.Add(where + ": has no \"id\" (every object needs one, unique in its file)");
    else if (!idGood)
        errors_.Add(where + ": \"id\" must be a non-empty text without '/', got " + detail::Kind(*id));
    for (const auto& [key, value] : json.items())
        if (!Known(ObjectKeys, key))
            errors_.Add(where + ": unknown key " + Quote(key) + Suggest(key, ObjectKeys));

    const bool placed = json.contains("template");
    if (!placed && json.contains("overrides"))
        errors_.Add(where + ": \"overrides\" only goes with \"template\"");
    // A placed object may go without a name; one described in full must have its own.
    ReadSettings(json, where, !placed, out.settings);

    if (idGood) {
        out.id = id->get<std::string>();
        // emplace keeps the first entry when the id is already there, so `first` points at the
        // earlier object and its description can be quoted.
        auto [first, fresh] = file.declared.emplace(out.id, where);
        if (!fresh)
            errors_.Add(where + ": the id " + Quote(out.id) + " is used twice in the file (first by " +
                        first->second.substr(source.size() + 2) + ")");
    }
    if (placed)
        ReadPlacement(json, where, out);
    if (auto c = json.find("components"); c != json.end())
        ReadComponents(*c, where, out.components);
    // Has to follow ReadPlacement and ReadComponents, because AddIds records the component types
    // found by both.
    if (idGood)
        AddIds(out, file.plan);

    if (auto children = json.find("children"); children != json.end()) {
        if (!children->is_array()) {
            errors_.Add(where + ": \"children\" must be a list of objects, got " + detail::Kind(*children));
            return;
        }
        // Sized in advance for the same reason as the roots: the recursive call writes into an
        // element by reference.
        out.children.resize(children->size());
        for (std::size_t i = 0; i < children->size() && !errors_.Full(); ++i)
            ReadObject((*children)[i], path + ".children[" + std::to_string(i) + "]", file, out.children[i]);
    }
}

// Reads the settings that objects and overrides have in common. A key that is absent or refused
// leaves its optional unset, so a plan can tell "not given" from a given value such as zero.
void PlanReader::ReadSettings(const Json& json, const std::string& where, bool nameRequired,
                              ObjectSettings& out) {
    NoReferences none;
    auto text = [&](const char* key, bool required, std::optional<std::string>& value) {
        auto it = json.find(key);
        if (it == json.end()) {
            if (required)
                errors_.Add(where + ": has no \"" + key + "\"");
        } else if (!it->is_string() || it->get<std::string>().empty()) {
            errors_.Add(where + ": \"" + key + "\" must be a non-empty text, got " + detail::Kind(*it));
        } else {
            value = it->get<std::string>();
        }
    };
    auto vector = [&](const char* key, std::optional<Vector3>& value) {
        auto it = json.find(key);
        if (it == json.end())
            return;
        Vector3 v;
        // The codec returns an empty text on success and otherwise the reason, which is put after
        // the key's name.
        auto error = FieldCodec<Vector3>::Set(v, *it, none);
        if (error.empty())
            value = v;
        else
            errors_.Add(where + ": \"" + key + "\" " + error);
    };
    text("name", nameRequired, out.name);
    text("tag", false, out.tag);
    if (auto it = json.find("layer"); it != json.end()) {
        // The integer test comes first, so 3.0 is refused although its value is in range. Both
        // ends are allowed: 0 and 31 pass, -1 and 32 do not.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31)
            out.layer = it->get<int>();
        else
            errors_.Add(where + ": \"layer\" must be an integer from 0 to 31, got " + detail::Kind(*it));
    }
    if (auto it = json.find("active"); it != json.end()) {
        if (it->is_boolean())
            out.active = it->get<bool>();
        else
            errors_.Add(where + ": \"active\" must be true or false, got " + detail::Kind(*it));
    }
    vector("position", out.position);
    // The file gives rotation as three Euler angles, which are checked like any other vector and
    // only then turned into the quaternion the plan stores.
    std::optional<Vector3> euler;
    vector("rotation", euler);
    if (euler)
        out.rotation = Quaternion::Euler(*euler);
    vector("scale", out.scale);
}

void PlanReader::ReadComponents(const Json& json, const std::string& where, std::vector<ComponentPlan>& out) {
    if (!json.is_array()) {
        errors_.Add(where + ": \"components\" must be a list, got " + detail::Kind(json));
        return;
    }
    for (std::size_t i = 0; i < json.size() && !errors_.Full(); ++i) {
        ComponentPlan component;
        // Components with a problem are dropped, so everything in `out` has a non-null type;
        // ReadOverrides depends on that. Positions in `out` can therefore differ from the indexes
        // in the file.
        if (ReadComponent(json[i], where, i, component))
            out.push_back(std::move(component));
    }
}

// Returns false when the component must not be kept. Without a usable type there is nothing to
// check the fields against, so it stops at once; after that it goes through all the keys to report
// every bad one.
bool PlanReader::ReadComponent(const Json& json, const std::string& where, std::size_t index,
                               ComponentPlan& out) {
    // The index names the component until its type is known; from then on messages use the type
    // name through `here`.
    const std::string at = where + ", components[" + std::to_string(index) + "]";
    if (!json.is_object()) {
        errors_.Add(at + ": a component must be a JSON object {\"type\": ..., fields}, got " +
                    detail::Kind(json));
        return false;
    }
    auto typeName = json.find("type");
    if (typeName == json.end()) {
        errors_.Add(at + ": has no \"type\"");
        return false;
    }
    if (!typeName->is_string()) {
        errors_.Add(at + ": \"type\" must be a component type's name, got " + detail::Kind(*typeName));
        return false;
    }
    const std::string name = typeName->get<std::string>();
    const std::string here = where + ", component " + Shortened(name);
    const TypeInfo* type = types_.Find(name);
    if (!type) {
        errors_.Add(here + ": unknown component type" + Suggest(name, types_.Names()));
        return false;
    }
    if (!type->create) {
        errors_.Add(here + ": this type cannot be made from a file");
        return false;
    }
    out.type = type;
    out.where = here;
    bool good = true;
    for (const auto& [key, value] : json.items()) {
        if (key == "type")
            continue;
        if (key == "enabled") {
            if (value.is_boolean()) {
                out.enabled = value.get<bool>();
            } else {
                errors_.Add(here + ": \"enabled\" must be true or false, got " + detail::Kind(value));
                good = false;
            }
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) {
            std::vector<std::string> names;
            for (const auto& f : type->fields)
                names.push_back(f.name);
            errors_.Add(here + ": unknown field " + Quote(key) + Suggest(key, names));
            good = false;
        } else if (field->readOnly) {
            errors_.Add(here + ", field " + Quote(key) + ": read-only, it cannot be set from a file");
            good = false;
        } else {
            // Only the field's name and access are checked here. The JSON value goes into the plan
            // unconverted, along with the text that a later message about it can start with.
            out.fields.push_back(FieldValue{field, value, here + ", field " + Quote(key)});
        }
    }
    // Set in the order the type declares its fields, whatever order the file gives them in.
    std::stable_sort(out.fields.begin(), out.fields.end(), [](const FieldValue& a, const FieldValue& b) {
        // std::less gives any two pointers a consistent order, which a plain < does not promise
        // for pointers into different arrays.
        return std::less<const FieldInfo*>()(a.field, b.field);
    });
    return good;
}

// Resolves the template, reads it if needed and then applies the overrides. On failure
// `out.placed` stays null and an error has been added.
void PlanReader::ReadPlacement(const Json& json, const std::string& where, ObjectPlan& out) {
    // The const operator[] does not insert a missing key, so the key must exist; ReadObject calls
    // this only after finding "template".
    const Json& name = json["template"];
    if (!name.is_string()) {
        errors_.Add(where + ": \"template\" must be a template's name, got " + detail::Kind(name));
        return;
    }
    const std::string templateName = name.get<std::string>();
    if (!assets_) {
        errors_.Add(where + ": template " + Quote(templateName) +
                    " cannot be found: the world has no asset library");
        return;
    }
    const Template* source = assets_->Find<Template>(templateName);
    if (!source) {
        errors_.Add(where + ": no template named " + Quote(templateName) +
                    Suggest(templateName, assets_->Names(Template::AssetKind)));
        return;
    }
    auto plan = ReadTemplate(*source);
    if (!plan) {
        // This line is needed even when the template's own problems are already listed. A template
        // that failed earlier adds no error of its own, so without it the placing file would pass
        // with nothing placed.
        errors_.Add(where + ": template " + Quote(templateName) +
                    " cannot be placed: its file has problems (listed " + "with " + source->Source() + ")");
        return;
    }
    out.placed = plan;
    // Set before ReadOverrides, which uses the name in its messages.
    out.templateName = templateName;
    if (auto overrides = json.find("overrides"); overrides != json.end())
        ReadOverrides(*overrides, where, *plan, out);
}

// Checks each override against the ids the template offers. A bad entry is reported and skipped,
// and the rest are still read.
void PlanReader::ReadOverrides(const Json& json, const std::string& where, const FilePlan& placed,
                               ObjectPlan& out) {
    if (!json.is_object()) {
        errors_.Add(where + ": \"overrides\" must map ids inside the template to changes, got " +
                    detail::Kind(json));
        return;
    }
    for (const auto& [path, body] : json.items()) {
        const std::string here = where + ", override of " + Quote(path);
        // Keys are ids as AddIds wrote them, so an object inside a nested copy is reached with a
        // path such as wheel/rim.
        auto target = placed.ids.find(path);
        if (target == placed.ids.end()) {
            errors_.Add(here + ": template " + Quote(out.templateName) + " has no object with this id" +
                        Suggest(path, Keys(placed.ids)));
            continue;
        }
        if (!body.is_object()) {
            errors_.Add(here + ": must be a JSON object of changes, got " + detail::Kind(body));
            continue;
        }
        for (const auto& [key, value] : body.items())
            if (!Known(OverrideKeys, key))
                errors_.Add(here + ": unknown key " + Quote(key) + Suggest(key, OverrideKeys));
        OverridePlan override;
        override.path = path;
        ReadSettings(body, here, false, override.settings);
        if (auto c = body.find("components"); c != body.end()) {
            ReadComponents(*c, here, override.components);
            // An override can change a component but not add one, so its type must be among those
            // recorded for the target.
            for (const auto& component : override.components) {
                const auto& there = target->second;
                if (std::find(there.begin(), there.end(), component.type) == there.end())
                    errors_.Add(here + ", component " + component.type->name + ": the object has no " +
                                component.type->name + " to change (it has " + TypeNames(there) + ")");
            }
        }
        out.overrides.push_back(std::move(override));
    }
}

// Records which ids can be overridden from outside and which component types each one has. A plain
// object adds one entry; a placed one adds an entry for everything inside its copy.
void PlanReader::AddIds(const ObjectPlan& object, FilePlan& file) {
    std::vector<const TypeInfo*> added;
    for (const auto& c : object.components)
        added.push_back(c.type);
    if (!object.placed) {
        file.ids[object.id] = added;
        return;
    }
    const FilePlan& placed = *object.placed;
    const std::string& rootId = placed.roots.front().id;
    for (const auto& [path, types] : placed.ids) {
        // Copied because the template's plan is shared with its other placements; types added by
        // this object belong to this copy alone.
        auto all = types;
        if (path == rootId)
            all.insert(all.end(), added.begin(), added.end());
        file.ids[object.id + "/" + path] = all;
        // The copy's root gets two names. Placing a template with root car and child door as taxi
        // gives taxi/car, taxi/door and taxi, where taxi and taxi/car both list the root's types
        // plus those added at the placement.
        if (path == rootId)
            file.ids[object.id] = all;
    }
}

} // namespace engine
