/*
 * Feeds the AssetLibrary from JSON text, from code and from folders of template files, then looks
 * the assets up by type and name. References between assets are checked by comparing pointers, and
 * refused input by parts of the message. A load either succeeds as a whole or leaves nothing of
 * its file or folder behind. Template folders are loaded first and validated against a world in a
 * separate step, which finds errors in component fields.
 */
#include "engine/scene/AssetLibrary.h"

#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One file with three sections, in which a material names a texture and that texture names another
// given after it. The references must be resolved whatever the order of the entries.
TEST(AssetLibraryTest, LoadsKindsByTheirSectionsAndResolvesNamesAcrossThem) {
    TestWorld t;
    std::string error;
    // "materials" comes first and names textures given later in the file.
    ASSERT_TRUE(t.assets->LoadText(R"({
        "materials": [{"name": "RobotMat", "texture": "Robot1"}, {"name": "Plain"}],
        "textures": [{"name": "Robot1", "width": 128, "base": "Noise"}, {"name": "Noise", "width": 8}],
        "templates": [{"name": "Spark", "object": {"id": "s", "name": "Spark"}}]
    })",
                                   "assets.json", error))
        << error;
    auto* material = t.assets->Find<TestMaterial>("RobotMat");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Name(), "RobotMat");
    ASSERT_NE(material->texture.Get(), nullptr);
    EXPECT_EQ(material->texture->width, 128);
    EXPECT_EQ(material->texture->base->Name(), "Noise");
    // Looking the texture up by name gives the very object the material points to.
    EXPECT_EQ(material->texture.Get(), t.assets->Find<TestTexture>("Robot1")) << "one shared texture";
    // A material that names no texture is valid and holds null.
    EXPECT_EQ(t.assets->Find<TestMaterial>("Plain")->texture.Get(), nullptr);
    // The names come back in alphabetical order, not in file order, where Robot1 stands first.
    EXPECT_THAT(t.assets->Names("texture"), ElementsAre("Noise", "Robot1"));
    ASSERT_NE(t.assets->Find<Template>("Spark"), nullptr);
    EXPECT_EQ(t.assets->Find<Template>("Spark")->Description()["name"], "Spark");
    EXPECT_EQ(t.assets->Find<TestTexture>("Spark"), nullptr) << "names are per kind";
}

// Names from an earlier load can be used by a later one, so files have to be loaded in the order
// of their dependence.
TEST(AssetLibraryTest, ASecondFileAddsToTheFirstAndMayNameItsAssets) {
    TestWorld t;
    std::string error;
    ASSERT_TRUE(t.assets->LoadText(R"({"textures": [{"name": "Rust"}]})", "base.json", error)) << error;
    ASSERT_TRUE(
        t.assets->LoadText(R"({"materials": [{"name": "Hull", "texture": "Rust"}]})", "more.json", error))
        << error;
    EXPECT_EQ(t.assets->Find<TestMaterial>("Hull")->texture.Get(), t.assets->Find<TestTexture>("Rust"));
}

// Add takes ownership and returns the stored asset, or null with a message. A name already used by
// the kind is refused, and so is an asset whose name was never set.
TEST(AssetLibraryTest, AddsAssetsMadeInCode) {
    TestWorld t;
    std::string error;
    auto texture = std::make_unique<TestTexture>();
    texture->SetName("Generated");
    EXPECT_NE(t.assets->Add("texture", std::move(texture), error), nullptr);
    auto again = std::make_unique<TestTexture>();
    again->SetName("Generated");
    EXPECT_EQ(t.assets->Add("texture", std::move(again), error), nullptr);
    EXPECT_THAT(error, HasSubstr("exists already"));
    EXPECT_EQ(t.assets->Add("texture", std::make_unique<TestTexture>(), error), nullptr);
    EXPECT_THAT(error, HasSubstr("needs a name"));
}

// One refused file: a label that names the case, the file's text, and the parts the message must
// contain.
struct BadAssets {
    const char* what;
    std::string text;
    std::vector<std::string> words;
};

class BadAssetsTest : public ::testing::TestWithParam<BadAssets> {};

TEST_P(BadAssetsTest, RefuseTheWholeFileNamingTheEntry) {
    TestWorld t;
    std::string error;
    // Loaded first so that the case reusing the name "Old" has something to clash with.
    ASSERT_TRUE(t.assets->LoadText(R"({"textures": [{"name": "Old"}]})", "old.json", error)) << error;
    const BadAssets& c = GetParam();
    EXPECT_FALSE(t.assets->LoadText(c.text, "assets.json", error)) << c.what;
    for (const auto& word : c.words)
        EXPECT_THAT(error, HasSubstr(word)) << c.what;
    // Most cases put a sound entry named "Good" beside the bad one; finding it afterwards would
    // mean that part of a refused file was kept.
    EXPECT_EQ(t.assets->Find<TestTexture>("Good"), nullptr) << c.what << ": nothing of the file is kept";
}

// Entries are counted from zero, so textures[1] is the second one. In the syntax error the colon
// is missing on the third line of the text, hence "assets.json:3:". The later cases are
// well-formed JSON, and their messages name the section or the entry. A and B, each the base of
// the other, are refused instead of being followed round without end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAssetsTest,
    ::testing::Values(
        BadAssets{"syntax error",
                  "{\"textures\": [\n  {\"name\": \"Good\"},\n  {\"name\" \"Bad\"}\n]}",
                  {"assets.json:3:", "bad JSON"}},
        BadAssets{"not an object", R"([1, 2])", {"assets.json", "must be a JSON object of sections"}},
        BadAssets{"unknown section",
                  R"({"textures": [{"name": "Good"}], "texturse": []})",
                  {"unknown section \"texturse\"", "did you mean \"textures\""}},
        BadAssets{"section not a list", R"({"textures": {"name": "Good"}})", {"must be a list of entries"}},
        BadAssets{"entry without a name",
                  R"({"textures": [{"name": "Good"}, {"width": 3}]})",
                  {"assets.json: textures[1]", "non-empty \"name\""}},
        BadAssets{"name twice in the file",
                  R"({"textures": [{"name": "Good"}, {"name": "Good"}]})",
                  {"textures[1] \"Good\"", "used twice"}},
        BadAssets{"name loaded before",
                  R"({"textures": [{"name": "Good"}, {"name": "Old"}]})",
                  {"textures[1] \"Old\"", "loaded before"}},
        BadAssets{"entry refused by its kind",
                  R"({"textures": [{"name": "Good"}, {"name": "T", "width": "wide"}]})",
                  {"assets.json: textures[1] \"T\"", "expected an integer"}},
        BadAssets{"name of a missing asset",
                  R"({"textures": [{"name": "Good"}], "materials": [{"name": "M", "texture": "Robot9"}]})",
                  {"materials[0] \"M\"", "no texture named \"Robot9\""}},
        BadAssets{
            "entries that name each other",
            R"({"textures": [{"name": "Good"}, {"name": "A", "base": "B"}, {"name": "B", "base": "A"}]})",
            {"textures[1] \"A\"", "refers back to itself"}},
        BadAssets{"template entry without its object",
                  R"({"textures": [{"name": "Good"}], "templates": [{"name": "X"}]})",
                  {"templates[0] \"X\"", "needs \"object\""}}),
    CaseName<BadAssets>);

// The asset's name is the file name without its extension, and the text file in the folder is
// passed over. Source keeps the file name for later messages.
TEST(AssetLibraryTest, LoadsTheTemplateFolderByFileName) {
    TestWorld t;
    TempDir dir;
    dir.Write("prefabs/Explosion.json", R"({"id": "e", "name": "Explosion"})");
    dir.Write("prefabs/Missile.json", R"({"id": "m", "name": "Missile"})");
    dir.Write("prefabs/notes.txt", "not a template");
    std::string error;
    ASSERT_TRUE(t.assets->LoadTemplates(dir.Path() / "prefabs", error)) << error;
    EXPECT_THAT(t.assets->Names(Template::AssetKind), ElementsAre("Explosion", "Missile"));
    EXPECT_THAT(t.assets->Find<Template>("Missile")->Source(), HasSubstr("Missile.json"));
    // Both templates are sound, so validation against the world's types must pass.
    EXPECT_TRUE(t.assets->ValidateTemplates(t.world, error)) << error;
}

// Folders below the top one are searched too, but their names do not become part of the template's
// name: levels/Level06.json is just "Level06". For that reason two files with one name in
// different folders clash.
TEST(AssetLibraryTest, SubFoldersGroupTemplatesUnderUniqueNames) {
    TestWorld t;
    TempDir dir;
    dir.Write("prefabs/Explosion.json", R"({"id": "e", "name": "Explosion"})");
    dir.Write("prefabs/levels/Level06.json", R"({"id": "l", "name": "Level 6"})");
    dir.Write("prefabs/scenery/Tree.json", R"({"id": "t", "name": "Tree"})");
    std::string error;
    ASSERT_TRUE(t.assets->LoadTemplates(dir.Path() / "prefabs", error)) << error;
    EXPECT_THAT(t.assets->Names(Template::AssetKind), ElementsAre("Explosion", "Level06", "Tree"));

    // A second world starts with an empty library, so the clash found is between the two Explosion
    // files and not with templates loaded above.
    TestWorld again;
    dir.Write("prefabs/scenery/Explosion.json", R"({"id": "x", "name": "Explosion"})");
    EXPECT_FALSE(again.assets->LoadTemplates(dir.Path() / "prefabs", error));
    EXPECT_THAT(error, HasSubstr("a template named \"Explosion\" is also "));
    EXPECT_EQ(again.assets->Find<Template>("Tree"), nullptr) << "all or nothing";
}

// The value after "name" is missing on the second line of Bad.json, which the message gives as
// "Bad.json:2:". Good.json must not be kept either, and a folder that does not exist is an error,
// not an empty result.
TEST(AssetLibraryTest, ABadTemplateFileRefusesTheFolder) {
    TestWorld t;
    TempDir dir;
    dir.Write("prefabs/Good.json", R"({"id": "g", "name": "Good"})");
    dir.Write("prefabs/Bad.json", "{\"id\": \"b\",\n \"name\": }");
    std::string error;
    EXPECT_FALSE(t.assets->LoadTemplates(dir.Path() / "prefabs", error));
    EXPECT_THAT(error, HasSubstr("Bad.json:2:"));
    EXPECT_EQ(t.assets->Find<Template>("Good"), nullptr);
    EXPECT_FALSE(t.assets->LoadTemplates(dir.Path() / "nowhere", error));
    EXPECT_THAT(error, HasSubstr("no such folder"));
}

// The misspelt field is legal JSON, so loading the folder succeeds. Only validation compares the
// fields with the component's type, and its message leads from the file through the object and
// component to the field.
TEST(AssetLibraryTest, ValidatingTemplatesFindsTheirFieldErrorsAtStartUp) {
    TestWorld t;
    TempDir dir;
    dir.Write("prefabs/Mine.json",
              R"({"id": "m", "name": "Mine", "components": [{"type": "Gauge", "vlaue": 1}]})");
    std::string error;
    ASSERT_TRUE(t.assets->LoadTemplates(dir.Path() / "prefabs", error)) << error;
    EXPECT_FALSE(t.assets->ValidateTemplates(t.world, error));
    EXPECT_THAT(error, HasSubstr("Mine.json: object \"m\" (Mine), component Gauge: unknown field \"vlaue\""));
}

} // namespace
} // namespace scenetest
