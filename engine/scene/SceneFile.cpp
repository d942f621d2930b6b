/*
 * Takes a scene from a file, text or parsed JSON to live objects in three steps: check it into a
 * plan, build the objects outside the world, then hand them over. The reading functions all end in
 * FromJson, which runs PlanReader and keeps the finished plan. Build can fail without touching the
 * world's scene, so Enter should be called only with roots from a Build that returned true.
 */
#include "engine/scene/SceneFile.h"

#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/ObjectPlan.h"
#include "engine/scene/PlanReader.h"
#include "engine/scene/TreeBuilder.h"

namespace engine {

SceneFile::SceneFile(std::shared_ptr<const FilePlan> plan) : plan_(std::move(plan)) {}

SceneFile::~SceneFile() = default;

std::unique_ptr<SceneFile> SceneFile::Read(World& world, const std::filesystem::path& file,
                                           std::string& error) {
    Json document;
    if (!ReadJsonFile(file, document, error))
        return nullptr;
    // The path becomes the plan's source and the start of its error messages.
    return FromJson(world, document, file.string(), error);
}

std::unique_ptr<SceneFile> SceneFile::FromText(World& world, std::string_view text, const std::string& label,
                                               std::string& error) {
    Json document;
    if (!ParseJsonText(text, label, document, error))
        return nullptr;
    return FromJson(world, document, label, error);
}

std::unique_ptr<SceneFile> SceneFile::FromJson(World& world, const Json& document, const std::string& label,
                                               std::string& error) {
    ErrorList errors;
    // The asset library may be null; a scene that places a template is then refused with an error.
    // The reader lasts for this call only, and so does its memory of failed templates.
    PlanReader reader(world.Types(), world.GetSystem<AssetLibrary>(), errors);
    auto plan = reader.ReadScene(document, label);
    if (!plan) {
        error = errors.Text();
        return nullptr;
    }
    return std::make_unique<SceneFile>(std::move(plan));
}

const std::string& SceneFile::Name() const {
    return plan_->name;
}
const std::string& SceneFile::Source() const {
    return plan_->source;
}

// Leaves the plan unchanged, so the same SceneFile can be built more than once.
bool SceneFile::Build(World& world, std::vector<std::unique_ptr<GameObject>>& roots,
                      std::string& error) const {
    ErrorList errors;
    TreeBuilder builder(world, world.GetSystem<AssetLibrary>(), errors);
    auto built = builder.Build(*plan_);
    // Runs after the whole tree is made, so a field can refer to an object that comes later in the
    // file. It also runs when Build has reported errors, so both sets of problems end up in one
    // text.
    builder.SetFields();
    if (!errors.Empty()) {
        error = errors.Text();
        roots.clear();
        return false;
    }
    roots = std::move(built);
    return true;
}

std::vector<GameObject*> SceneFile::Enter(World& world, std::vector<std::unique_ptr<GameObject>> roots) {
    return world.AdoptAll(std::move(roots));
}

// Does not unload what the world already holds; SceneManager does that itself before entering.
bool SceneFile::Load(World& world, const std::filesystem::path& file, std::string& error) {
    auto scene = Read(world, file, error);
    if (!scene)
        return false;
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!scene->Build(world, roots, error))
        return false;
    Enter(world, std::move(roots));
    return true;
}

} // namespace engine
