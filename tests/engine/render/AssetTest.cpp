#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Resolves texture names against a fixed set, as the asset library does.
struct Textures : RefResolver {
    // Borrowed pointers: the test that fills this list keeps the textures alive for as long as the
    // resolver is used.
    std::vector<Texture*> known;
    // Materials refer to assets, not scene objects, so a lookup that lands here fails with a
    // message.
    GameObject* ResolveObject(const Json&, std::string& error) override {
        error = "no objects here";
        return nullptr;
    }
    // The result travels as a void pointer, so the texture is first converted to Asset*. Whoever
    // casts it back must use that same type, because a base class may sit at another address than
    // the whole object.
    void* ResolveAsset(std::string_view kind, const Json& key, std::string& error) override {
        for (Texture* t : known)
            if (kind == Texture::AssetKind && key == t->Name())
                return static_cast<Asset*>(t);
        // dump() writes the key as JSON, which is where the quotes around "Robot9" in the expected
        // material error come from.
        error = "no " + std::string(kind) + " named " + key.dump();
        return nullptr;
    }
};

TEST(Texture, GeneratesItsPatternFromTheRecipe) {
    std::string error;
    // Four cells across 8 pixels make each cell 2 pixels wide. Pixels (0,0) and (1,1) share the
    // first cell, (2,0) lies in the next one and takes color2, and (2,2) is one cell over on both
    // axes, so it is back to the first colour.
    auto checker = Texture::FromJson({{"name", "Ground"},
                                      {"width", 8},
                                      {"height", 8},
                                      {"color", {1, 1, 1}},
                                      {"pattern", "checker"},
                                      {"color2", {0, 0, 0}},
                                      {"cells", 4}},
                                     error);
    ASSERT_TRUE(checker) << error;
    EXPECT_EQ(checker->Name(), "Ground");
    EXPECT_EQ(checker->PixelAt(0, 0), Color::White());
    EXPECT_EQ(checker->PixelAt(1, 1), Color::White());
    EXPECT_EQ(checker->PixelAt(2, 0), Color::Black());
    EXPECT_EQ(checker->PixelAt(2, 2), Color::White());
    // x = 100 is pulled back to the last column, 7, and y = -5 to row 0.
    EXPECT_EQ(checker->PixelAt(100, -5), checker->PixelAt(7, 0)) << "coordinates are clamped";

    // Row 0 has color and the top row color2. With three rows the middle one is halfway, so blue
    // (0,0,1) and white give (0.5, 0.5, 1).
    auto sky = Texture::FromJson({{"name", "Sky"},
                                  {"width", 1},
                                  {"height", 3},
                                  {"color", {0, 0, 1}},
                                  {"pattern", "gradient"},
                                  {"color2", {1, 1, 1}}},
                                 error);
    ASSERT_TRUE(sky) << error;
    EXPECT_EQ(sky->PixelAt(0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(sky->PixelAt(0, 1), (Color{0.5f, 0.5f, 1, 1}));
    EXPECT_EQ(sky->PixelAt(0, 2), Color::White());

    // With no pattern given the texture is Solid, and a colour may carry its alpha as a fourth
    // number.
    auto plain =
        Texture::FromJson({{"name", "Red"}, {"width", 4}, {"height", 4}, {"color", {1, 0, 0, 1}}}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->pattern, TexturePattern::Solid);
    EXPECT_EQ(plain->PixelAt(3, 3), Color::Red());
}

// Ground and wall pictures: colours stay between the recipe's two, repeat for the same seed,
// and tile without a seam (the pixel past the right edge continues the left one).
TEST(Texture, SurfacePatternsStayInTheirColoursAndTile) {
    for (const char* pattern : {"noise", "bricks", "road"}) {
        SCOPED_TRACE(pattern);
        std::string error;
        const Json recipe = {
            {"name", "Surface"},  {"width", 64},         {"height", 64}, {"color", {0.2, 0.6, 0.2}},
            {"pattern", pattern}, {"color2", {1, 1, 1}}, {"cells", 4},   {"seed", 7}};
        auto a = Texture::FromJson(recipe, error);
        // A second texture from the same recipe, seed included, must match the first pixel for
        // pixel.
        auto b = Texture::FromJson(recipe, error);
        ASSERT_TRUE(a && b) << error;
        bool varies = false;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color c = a->PixelAt(x, y);
                EXPECT_EQ(c, b->PixelAt(x, y));
                EXPECT_GE(c.g, 0.0f);
                EXPECT_LE(c.g, 1.0f);
                // Stays true from the first pixel that differs from the corner, so one differing
                // pixel anywhere is enough.
                varies = varies || !(c == a->PixelAt(0, 0));
            }
        EXPECT_TRUE(varies) << "a surface pattern is not a flat colour";
    }
    std::string error;
    auto noise = Texture::FromJson({{"name", "Grass"},
                                    {"width", 32},
                                    {"height", 32},
                                    {"color", {0, 0, 0}},
                                    {"pattern", "noise"},
                                    {"color2", {1, 1, 1}},
                                    {"cells", 4}},
                                   error);
    ASSERT_TRUE(noise) << error;
    // Columns 31 and 0 become neighbours when the texture repeats. They are still different
    // pixels, so they may differ by a small step: at most 0.2 of the black-to-white range.
    for (int y = 0; y < 32; ++y)
        EXPECT_NEAR(noise->PixelAt(31, y).r, noise->PixelAt(0, y).r, 0.2f) << "row " << y << " wraps";
    // color2 is the paint of the road markings. On a 64-pixel tile, x = 32 is the centre line,
    // painted at row 10 and bare at row 50, while x = 2 falls on the edge line.
    auto road = Texture::FromJson({{"name", "Road"},
                                   {"width", 64},
                                   {"height", 64},
                                   {"color", {0.2, 0.2, 0.2}},
                                   {"pattern", "road"},
                                   {"color2", {1, 1, 1}}},
                                  error);
    ASSERT_TRUE(road) << error;
    EXPECT_EQ(road->PixelAt(32, 10), Color::White()) << "the centre dash";
    EXPECT_NE(road->PixelAt(32, 50), Color::White()) << "the gap between dashes";
    EXPECT_EQ(road->PixelAt(2, 40), Color::White()) << "the edge line";
}

// A faulty entry and the exact message it must produce.
struct BadEntry {
    Json entry;
    std::string error;
};

// Each case spoils one thing in an otherwise valid entry, so the message can come from that fault
// alone. The texts are compared whole: rewording a message, adding a pattern or adding a field
// means changing them here too.
TEST(Texture, BadEntriesNameTheField) {
    const Json base = {{"name", "T"}, {"width", 4}, {"height", 4}, {"color", {1, 1, 1}}};
    // Works on a copy of base, so cases don't affect each other. An existing key is replaced and a
    // new one is added, which is how the misspelt 'colour' gets in.
    auto with = [&](const char* key, Json value) {
        Json e = base;
        e[key] = std::move(value);
        return e;
    };
    auto without = [&](const char* key) {
        Json e = base;
        e.erase(key);
        return e;
    };
    const std::vector<BadEntry> cases = {
        {with("width", 0), "width: expected 1 or more, got 0"},
        {with("height", 100000), "height: expected at most 8192, got 100000"},
        {with("height", "tall"), "height: expected an integer, got string \"tall\""},
        {with("color", {1, 1}), "color: expected [r, g, b] or [r, g, b, a] in 0..1, got array [1,1]"},
        {with("pattern", "dots"),
         "pattern: expected one of solid, checker, stripes, gradient, noise, bricks, road, got \"dots\""},
        {with("colour", {1, 1, 1}),
         "a texture has no field 'colour' (name, width, height, color, pattern, color2, cells, seed)"},
        {with("seed", 1.5), "seed: expected an integer, got number 1.5"},
        {without("height"), "texture 'T' needs a height"},
        {without("name"), "a texture needs a name"},
        {Json::array(), "a texture must be an object, got []"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        // Fresh for each case, so a message left by the one before can't satisfy the comparison.
        std::string error;
        EXPECT_EQ(Texture::FromJson(c.entry, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(Material, TakesItsTextureByNameAndSharesChanges) {
    std::string error;
    auto robot1 =
        Texture::FromJson({{"name", "Robot1"}, {"width", 2}, {"height", 2}, {"color", {1, 0, 0}}}, error);
    auto robot3 =
        Texture::FromJson({{"name", "Robot3"}, {"width", 2}, {"height", 2}, {"color", {0, 0, 1}}}, error);
    Textures refs;
    // The resolver sees plain pointers while robot1 and robot3 keep ownership.
    refs.known = {robot1.get(), robot3.get()};
    auto material = Material::FromJson(
        {{"name", "RobotMat"}, {"mainTexture", "Robot1"}, {"color", {1, 1, 1, 0.5}}}, refs, error);
    ASSERT_TRUE(material) << error;
    EXPECT_EQ(material->MainTexture(), robot1.get());
    EXPECT_EQ(material->color, (Color{1, 1, 1, 0.5f}));
    material->SetMainTexture(robot3.get());
    EXPECT_EQ(material->MainTexture(), robot3.get());
    // Null is a valid argument and takes the texture off.
    material->SetMainTexture(nullptr);
    EXPECT_EQ(material->MainTexture(), nullptr);

    // An unknown name refuses the whole material instead of leaving it untextured. The resolver's
    // message gets the field name in front.
    EXPECT_EQ(Material::FromJson({{"name", "M"}, {"mainTexture", "Robot9"}}, refs, error), nullptr);
    EXPECT_EQ(error, "mainTexture: no texture named \"Robot9\"");
    // An explicit null means "no texture" and is no error, although the resolver above has no
    // match for a null key. Success is judged by the pointer, since error was filled by the failed
    // call before.
    auto untextured = Material::FromJson({{"name", "M"}, {"mainTexture", nullptr}}, refs, error);
    ASSERT_TRUE(untextured) << error;
    EXPECT_EQ(untextured->MainTexture(), nullptr);
}

TEST(RenderTexture, ReleaseDiscardsTheContents) {
    std::string error;
    auto rt = RenderTexture::FromJson({{"name", "MinimapView"}, {"width", 512}, {"height", 256}}, error);
    ASSERT_TRUE(rt) << error;
    EXPECT_EQ(rt->width, 512);
    // Reading the entry only describes the texture; Create() is a separate step.
    EXPECT_FALSE(rt->IsCreated());
    rt->Create();
    EXPECT_TRUE(rt->IsCreated());
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_EQ(rt->ReleaseCount(), 1);
    EXPECT_EQ(RenderTexture::FromJson({{"name", "X"}, {"width", 512}}, error), nullptr);
    EXPECT_EQ(error, "render texture 'X' needs a height");
    // The largest 32-bit int still fits the field's type, so it is the 8192 limit that must refuse
    // it.
    EXPECT_EQ(RenderTexture::FromJson({{"name", "X"}, {"width", 512}, {"height", 2147483647}}, error),
              nullptr);
    EXPECT_EQ(error, "height: expected at most 8192, got 2147483647");
}

TEST(RenderTypes, RegistersTheCameraAndTheAssetKinds) {
    World world;
    // The library goes in before the registration, which is handed nothing but the world to find
    // it through.
    auto& library = world.AddSystem(std::make_unique<AssetLibrary>());
    RegisterRenderTypes(world);
    RegisterRenderTypes(world); // twice is harmless
    ASSERT_NE(world.Types().Find("Camera"), nullptr);
    for (const char* kind : {"texture", "material", "rendertexture"})
        EXPECT_TRUE(library.HasKind(kind)) << kind;

    std::string error;
    // The material comes before the texture it names, so loading must not depend on the order of
    // the sections in the text.
    ASSERT_TRUE(library.LoadText(R"({
        "materials": [{"name": "TruckMat", "mainTexture": "Truck1"}],
        "textures": [{"name": "Truck1", "width": 4, "height": 4, "color": [1, 1, 0]}],
        "rendertextures": [{"name": "rt", "width": 256, "height": 256}]
    })",
                                 "assets.json", error))
        << error;
    auto* material = library.Find<Material>("TruckMat");
    ASSERT_NE(material, nullptr);
    // The material points at the library's own texture, not at a copy.
    EXPECT_EQ(material->MainTexture(), library.Find<Texture>("Truck1"));
    EXPECT_NE(library.Find<RenderTexture>("rt"), nullptr);
}

// A world without an asset library is allowed: registration must get through and still add the
// camera type.
TEST(RenderTypes, WithoutALibraryOnlyTheCameraIsRegistered) {
    World world;
    RegisterRenderTypes(world);
    EXPECT_NE(world.Types().Find("Camera"), nullptr);
}

} // namespace
} // namespace engine
