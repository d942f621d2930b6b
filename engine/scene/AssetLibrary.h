#pragma once

#include "engine/core/Asset.h"
#include "engine/core/System.h"
#include "engine/core/TypeInfo.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// The named shared assets of the process (materials, textures, clips, templates), by kind.
// They live as long as the World, so they outlive every scene: a change made to one in a
// scene is still there in the next. Scene files name them in `Ref<...>` fields.
//
// Modules plug their kinds in before the content is loaded; an assets file then lists the
// entries by section:
//     {"textures": [{"name": "Robot1", ...}], "materials": [{"name": "RobotMat", "texture": "Robot1"}]}
class AssetLibrary : public System {
public:
    // Makes one asset from its entry (the whole JSON object, "name" included). `assets`
    // resolves the names of other assets (Asset* as void*), loading them first when they
    // come later in the same file. Null with `error` when the entry is refused.
    using Factory =
        std::function<std::unique_ptr<Asset>(const Json& entry, RefResolver& assets, std::string& error)>;
    // The same, for kinds whose entries name no other asset.
    using PlainFactory = std::function<std::unique_ptr<Asset>(const Json& entry, std::string& error)>;

    // Knows the kind "template": a section "templates" of {"name": ..., "object": {...}}.
    AssetLibrary();
    ~AssetLibrary() override;

    // `kind` is the asset type's AssetKind; its entries sit in the section `section` of an
    // assets file (default: the kind with an "s", "material" -> "materials").
    void RegisterKind(std::string kind, Factory factory, std::string section = {});
    void RegisterKind(std::string kind, PlainFactory factory, std::string section = {});
    bool HasKind(std::string_view kind) const;

    // Loads an assets file; false with `error` (naming the file and the entries) and nothing
    // added when any entry is refused. Names are unique per kind across all files.
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    // As LoadFile, from text; `label` stands for the file name in messages.
    bool LoadText(std::string_view text, const std::string& label, std::string& error);
    // Every *.json in `folder` and its sub-folders is a template named after its file
    // ("scenery/Tree.json" -> "Tree"; names are unique across folders); all or nothing.
    bool LoadTemplates(const std::filesystem::path& folder, std::string& error);

    // Adds an asset made in code (generated textures, tests) under its Name(); null with
    // `error` when the name is taken or empty.
    Asset* Add(std::string_view kind, std::unique_ptr<Asset> asset, std::string& error);

    Asset* Find(std::string_view kind, std::string_view name) const;
    template <class A> A* Find(std::string_view name) const {
        return static_cast<A*>(Find(A::AssetKind, name));
    }
    // The names of every asset of `kind`, sorted.
    std::vector<std::string> Names(std::string_view kind) const;
    // The asset `key` names (a text), or null with `error` saying what is known instead.
    Asset* Resolve(std::string_view kind, const Json& key, std::string& error) const;

    // Builds a throwaway copy of every template to find their errors at start-up.
    bool ValidateTemplates(World& world, std::string& error) const;

private:
    struct Kind {
        std::string name;
        std::string section;
        Factory factory;
    };
    class FileLoader;

    const Kind* KindOfSection(std::string_view section) const;

    std::vector<Kind> kinds_;
    std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>> assets_;
    std::string loading_; // the file being loaded, for the templates it defines
};

} // namespace engine
