// Every file under tests/engine/scene/fixtures goes through the game's own readers with every
// module registered, as the fuzz targets feed them: a scene (it has "objects"), a template (it
// has "id") or an assets file. Each was once a crash, a hang or a bare library message; now
// it must be refused with a message that names the file, in valid UTF-8, holding the text of
// its NAME.expect when there is one.
#include "app/Registration.h"
#include "app/ScriptParser.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"
#include "tests/app/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#ifndef IRONSHIFT_CONTENT_DIR
#define IRONSHIFT_CONTENT_DIR "content"
#endif
#ifndef IRONSHIFT_SCRIPT_FIXTURES_DIR
#define IRONSHIFT_SCRIPT_FIXTURES_DIR "tests/app/fixtures"
#endif
#ifndef IRONSHIFT_FIXTURES_DIR
#define IRONSHIFT_FIXTURES_DIR "tests/engine/scene/fixtures"
#endif

namespace app {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The reader's verdict on `text`: true when it was taken, else `error`.
bool Read(engine::World& world, const std::string& text, const std::string& label, std::string& error) {
    engine::Json document;
    if (!engine::ParseJsonText(text, label, document, error))
        return false;
    if (document.is_object() && document.contains("objects")) {
        auto scene = engine::SceneFile::FromText(world, text, label, error);
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        return scene && scene->Build(world, roots, error);
    }
    if (document.is_object() && document.contains("id"))
        return engine::Template("Fixture", document, label).BuildCopy(world, error) != nullptr;
    engine::World assets;
    assets.AddSystem(std::make_unique<engine::AssetLibrary>());
    engine::RegisterRenderTypes(assets);
    engine::RegisterAnimTypes(assets);
    engine::RegisterAudioTypes(assets);
    return assets.GetSystem<engine::AssetLibrary>()->LoadText(text, label, error);
}

TEST(LoaderFixtures, EachIsRefusedByNameWithoutACrash) {
    std::vector<std::filesystem::path> fixtures;
    for (const auto& entry : std::filesystem::directory_iterator(IRONSHIFT_FIXTURES_DIR))
        if (entry.path().extension() == ".json")
            fixtures.push_back(entry.path());
    std::sort(fixtures.begin(), fixtures.end());
    ASSERT_FALSE(fixtures.empty());

    test::TempDir dir;
    engine::World world;
    engine::SettingsStore store({dir / "settings.json", &world.Log()});
    ModuleSettings settings;
    settings.store = &store;
    settings.contentDir = IRONSHIFT_CONTENT_DIR;
    settings.dataDir = dir.Path();
    settings.recordServices = true;
    Modules modules;
    std::string error;
    ASSERT_TRUE(RegisterModules(world, settings, modules, error)) << error;

    for (const auto& fixture : fixtures) {
        const std::string label = fixture.filename().string();
        SCOPED_TRACE(label);
        error.clear();
        bool taken = true;
        EXPECT_NO_THROW(taken = Read(world, Bytes(fixture), label, error));
        EXPECT_FALSE(taken);
        EXPECT_NE(error.find(label), std::string::npos) << engine::Shortened(error, 500);
        EXPECT_TRUE(engine::IsValidUtf8(error));
        auto expect = fixture;
        expect.replace_extension(".expect");
        if (std::filesystem::exists(expect)) {
            std::string words = Bytes(expect);
            words.erase(words.find_last_not_of("\n") + 1);
            EXPECT_NE(error.find(words), std::string::npos) << engine::Shortened(error, 500);
        }
    }
    ReleaseModules();
}

// Scenario scripts that once broke the parser: each gives one fault naming its line, in UTF-8.
TEST(LoaderFixtures, EachScriptGivesOneFaultWithItsLine) {
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(IRONSHIFT_SCRIPT_FIXTURES_DIR)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++seen;
        SCOPED_TRACE(entry.path().filename().string());
        Script script;
        std::optional<ScriptError> fault;
        EXPECT_NO_THROW(fault = ScriptParser::Parse(Bytes(entry.path()), "fixture.txt", script));
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->What().rfind("fixture.txt:", 0), 0u);
        EXPECT_TRUE(engine::IsValidUtf8(fault->What())) << engine::ValidUtf8(fault->What());
    }
    EXPECT_GT(seen, 0u);
}

} // namespace
} // namespace app
