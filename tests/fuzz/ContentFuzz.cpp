// Fuzzes the readers of the files a level designer writes: a scene, a template or an assets
// file, told apart by their keys as the game's folders tell them apart. Any input must end
// in a built scene or a named refusal; a crash, a sanitizer report or an escaping exception
// is a finding.
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/JsonText.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A refusal must name the file and be valid UTF-8.
void CheckRefusal(const std::string& error, const char* label) {
    if (error.rfind(label, 0) != 0 && error.find(label) == std::string::npos) {
        std::fprintf(stderr, "fuzz: a refusal without the file's name: %s\n",
                     engine::Shortened(error, 500).c_str());
        std::abort();
    }
    if (!engine::IsValidUtf8(error)) {
        std::fprintf(stderr, "fuzz: a refusal that is not valid UTF-8\n");
        std::abort();
    }
}

void Scene(engine::World& world, std::string_view text) {
    std::string error;
    auto scene = engine::SceneFile::FromText(world, text, "fuzz.json", error);
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    if (!scene || !scene->Build(world, roots, error))
        CheckRefusal(error, "fuzz.json");
}

void Template(engine::World& world, const engine::Json& root) {
    engine::Template copy("Fuzz", root, "fuzz.json");
    std::string error;
    if (!copy.BuildCopy(world, error))
        CheckRefusal(error, "fuzz.json");
}

void Assets(std::string_view text) {
    // A library of its own each time: a good file adds its assets, and the next input must
    // not find them taken.
    engine::World world;
    world.AddSystem(std::make_unique<engine::AssetLibrary>());
    engine::RegisterRenderTypes(world);
    engine::RegisterAnimTypes(world);
    engine::RegisterAudioTypes(world);
    std::string error;
    if (!world.GetSystem<engine::AssetLibrary>()->LoadText(text, "fuzz.json", error))
        CheckRefusal(error, "fuzz.json");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::World& world = fuzz::FuzzWorld::Get().world;
    engine::Json document;
    std::string error;
    if (!engine::ParseJsonText(text, "fuzz.json", document, error)) {
        CheckRefusal(error, "fuzz.json");
        return 0;
    }
    if (document.is_object() && document.contains("objects"))
        Scene(world, text);
    else if (document.is_object() && document.contains("id"))
        Template(world, document);
    else
        Assets(text);
    return 0;
}
