#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector3.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A scene or template file after it was read and checked against the registered types:
// everything needed to build its objects, nothing that needs a World. Read once, built as
// often as needed (every load of a scene, every copy of a template).

namespace engine {

// One field value from a file; set when the objects are built, so references may point forward.
struct FieldValue {
    const FieldInfo* field = nullptr;
    Json value;
    std::string where; // file, object, component and field, for messages
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    std::string where; // file, object and component, for messages
    std::optional<bool> enabled;
    std::vector<FieldValue> fields;
};

// The object settings a file gave; absent ones keep the object's defaults (or the template's).
struct ObjectSettings {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;    // local to the parent
    std::optional<Quaternion> rotation; // local to the parent
    std::optional<Vector3> scale;
};

struct FilePlan;

// Changes a scene makes to one object inside its copy of a template.
struct OverridePlan {
    std::string path; // the object's id in the template ("head", or "gun/muzzle" in a nested copy)
    ObjectSettings settings;
    std::vector<ComponentPlan> components; // fields for the object's first component of each type
};

struct ObjectPlan {
    std::string id;
    ObjectSettings settings;
    std::vector<ComponentPlan> components;  // for a copy: added after the template's own
    std::vector<ObjectPlan> children;       // for a copy: added after the template's own
    std::shared_ptr<const FilePlan> placed; // set when this object is a copy of a template
    std::string templateName;
    std::vector<OverridePlan> overrides;
};

// A checked file: a scene's roots, or a template's single root, and every id reachable in
// it (ids inside copies of templates as "copy/inner") with the component types there.
struct FilePlan {
    std::string name;   // the scene's or the template's name
    std::string source; // the file, for messages
    std::vector<ObjectPlan> roots;
    std::map<std::string, std::vector<const TypeInfo*>> ids;
};

} // namespace engine
