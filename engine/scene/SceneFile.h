#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
struct FilePlan;

// A scene file read and checked against the world's component types and templates
// (docs/scene-format.md). Building it makes the objects outside the world; entering puts
// them in. Nothing enters the world from a file with any problem.
class SceneFile {
public:
    explicit SceneFile(std::shared_ptr<const FilePlan> plan);
    ~SceneFile();

    // Reads and checks `file`; null with `error`, one line per problem, each naming the
    // file, the object (id and name), the component, the field and the reason.
    static std::unique_ptr<SceneFile> Read(World& world, const std::filesystem::path& file,
                                           std::string& error);
    // As Read, from text; `label` stands for the file name in messages.
    static std::unique_ptr<SceneFile> FromText(World& world, std::string_view text, const std::string& label,
                                               std::string& error);
    // As Read, from a parsed document.
    static std::unique_ptr<SceneFile> FromJson(World& world, const Json& document, const std::string& label,
                                               std::string& error);

    const std::string& Name() const;   // the scene's "name"
    const std::string& Source() const; // the file it came from

    // Makes every object outside the world and sets every field. False with `error` (and
    // `roots` empty) when a value is refused or a reference names no object of the file.
    bool Build(World& world, std::vector<std::unique_ptr<GameObject>>& roots, std::string& error) const;
    // Puts built roots into the world together (World::AdoptAll): creation steps and
    // on-enable then run in hierarchy order; start steps come later, at the frame's start pass.
    static std::vector<GameObject*> Enter(World& world, std::vector<std::unique_ptr<GameObject>> roots);
    // Read, Build and Enter; on failure nothing enters and `error` says why.
    static bool Load(World& world, const std::filesystem::path& file, std::string& error);

private:
    std::shared_ptr<const FilePlan> plan_;
};

} // namespace engine
