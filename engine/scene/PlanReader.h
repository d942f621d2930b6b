#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/ObjectPlan.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AssetLibrary;
class Template;

// Checks the JSON of a scene or template file against the registered component types and
// the known templates, turning it into a FilePlan. Every problem goes to `errors`.
class PlanReader {
public:
    // Copies of templates placed inside copies, at most; deeper is refused by name.
    static constexpr std::size_t MaxTemplateNesting = 16;

    PlanReader(const TypeRegistry& types, const AssetLibrary* assets, ErrorList& errors);

    // {"name": ..., "objects": [...]}; null when anything is wrong.
    std::shared_ptr<const FilePlan> ReadScene(const Json& document, const std::string& source);
    // One object tree; null when anything is wrong. Kept on the template once it reads well.
    std::shared_ptr<const FilePlan> ReadTemplate(const Template& source);

private:
    struct FileState; // the plan being filled and where each id was declared

    std::shared_ptr<FilePlan> ReadRoots(const Json& objects, const std::string& source,
                                        const std::string& name, const std::string& path);
    void ReadObject(const Json& json, const std::string& path, FileState& file, ObjectPlan& out);
    void ReadSettings(const Json& json, const std::string& where, bool nameRequired, ObjectSettings& out);
    void ReadComponents(const Json& json, const std::string& where, std::vector<ComponentPlan>& out);
    bool ReadComponent(const Json& json, const std::string& where, std::size_t index, ComponentPlan& out);
    void ReadPlacement(const Json& json, const std::string& where, ObjectPlan& out);
    void ReadOverrides(const Json& json, const std::string& where, const FilePlan& placed, ObjectPlan& out);
    void AddIds(const ObjectPlan& object, FilePlan& file);

    const TypeRegistry& types_;
    const AssetLibrary* assets_;
    ErrorList& errors_;
    std::vector<const Template*> reading_; // templates being read, outermost first
    std::set<const Template*> failed_;     // templates already reported as bad
};

} // namespace engine
