#pragma once

#include "engine/core/JsonText.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
using Json = nlohmann::json;

// Turns the references written in a scene file or a script into objects: by file id while
// loading, by object name in scenarios.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object `key` names, or null with `error` saying why.
    virtual GameObject* ResolveObject(const Json& key, std::string& error) = 0;
    // A shared asset (material, texture, template) of `kind`, as an Asset*, or null with `error`.
    virtual void* ResolveAsset(std::string_view kind, const Json& key, std::string& error) {
        error = "no " + std::string(kind) + " named " + JsonPreview(key) + " here";
        return nullptr;
    }
};

// One reflected field: read as JSON, written from JSON (with an error text when refused).
struct FieldInfo {
    std::string name;
    std::string typeName; // what a scene file must give, for messages and docs
    std::function<Json(const void* instance)> get;
    std::function<std::string(void* instance, const Json& value, RefResolver& refs)> set; // "" on success
    bool readOnly = false;
};

// One public operation that buttons, sliders and scripts can call.
struct OperationInfo {
    std::string name;
    std::string argType; // empty: no argument; several are listed ", "-separated
    int arity = 0;       // number of arguments
    // Prepares a call on `target` with `arg`: null for none, the value for one, a JSON array
    // of one value per argument for several; "" on success.
    std::function<std::string(Component& target, const Json& arg, RefResolver& refs,
                              std::function<void()>& call)>
        bind;
};

// What the engine knows of a component or record type: its name as written in files, its
// fields in declaration order, its operations and, for components, how to make one.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::function<std::unique_ptr<Component>()> create; // components only
    // Checks the whole value once a file has set its fields: one line per problem, each
    // starting with the field it concerns (field "Levels": [2] ...); none when it is sound.
    // Optional; a file with any problem is refused like one with a bad field.
    std::function<void(const void* instance, std::vector<std::string>& problems)> check;
    unsigned char callbacks = 0; // components only: CallbackMask of the overridden hooks

    const FieldInfo* FindField(std::string_view fieldName) const {
        for (const auto& f : fields)
            if (f.name == fieldName)
                return &f;
        return nullptr;
    }
    const OperationInfo* FindOperation(std::string_view opName) const {
        for (const auto& o : operations)
            if (o.name == opName)
                return &o;
        return nullptr;
    }
    // Every field as one JSON object, for reports.
    Json Dump(const void* instance) const {
        Json out = Json::object();
        for (const auto& f : fields)
            out[f.name] = f.get(instance);
        return out;
    }
};

} // namespace engine
