#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace engine {
namespace {

// A device that records what it was asked and "draws" a 2x1 picture.
class FakeBackend : public RenderBackend {
public:
    // Holds only a reference: the test gives the backend away to the RenderSystem but keeps the
    // vector, which must live as long as frames are drawn.
    explicit FakeBackend(std::vector<std::string>& calls) : calls_(calls) {}
    void Render(World& world, RenderSystem& render) override {
        CanvasDrawList list;
        for (const auto& layer : render.CanvasLayers())
            layer->Paint(
                world, {static_cast<float>(render.ScreenWidth()), static_cast<float>(render.ScreenHeight())},
                list);
        // Logs the number of items painted by all layers together, so layers of two and one
        // squares give "render 3".
        calls_.push_back("render " + std::to_string(list.Items().size()));
        drawn_ = true;
    }
    // Fails until Render has run once, which lets a test ask for a screenshot too early and look
    // for this message.
    bool ReadPixels(PixelBuffer& out, std::string& error) override {
        if (!drawn_) {
            error = "no frame has been drawn yet";
            return false;
        }
        // Width 2, height 1, then four bytes for each pixel: an opaque red one and an opaque blue
        // one.
        out = {2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
        return true;
    }
    std::string Description() const override { return "fake"; }

private:
    std::vector<std::string>& calls_;
    bool drawn_ = false;
};

// Adds a chosen number of white rectangles that cover the screen. White is opaque, so the list
// keeps them and the count can be checked.
class Squares : public CanvasLayer {
public:
    explicit Squares(int count) : count_(count) {}
    void Paint(World&, Vector2 screen, CanvasDrawList& out) override {
        for (int i = 0; i < count_; ++i)
            out.AddRect({0, 0}, screen, Color::White());
    }

private:
    int count_;
};

// Writes what each frame was told of the scene fade: "keep" at its start, then the opacity.
class FadeRecorder : public RenderBackend {
public:
    explicit FadeRecorder(std::vector<std::string>& calls) : calls_(calls) {}
    void Render(World&, RenderSystem& render) override {
        char line[32];
        // Two decimals make the opacities comparable as text: two thirds becomes "0.67". The
        // longest expected line, "keep 1.00", fits well within the buffer.
        std::snprintf(line, sizeof line, "%s%.2f", render.KeepLeavingPicture() ? "keep " : "",
                      static_cast<double>(render.LeavingOpacity()));
        calls_.push_back(line);
    }
    bool ReadPixels(PixelBuffer&, std::string&) override { return false; }
    std::string Description() const override { return "fade"; }

private:
    std::vector<std::string>& calls_;
};

// Covers three scene changes in one world: one before anything was drawn, one with a picture to
// fade from while time stands still, and one with the fade turned off.
TEST(RenderSystem, ASceneChangeFadesTheOldPictureOutOverRealTime) {
    World world;
    auto& render = world.AddSystem(std::make_unique<RenderSystem>());
    std::vector<std::string> calls;
    render.SetBackend(std::make_unique<FadeRecorder>(calls));
    world.UnloadScene(); // the first scene: nothing was drawn before it
    EXPECT_FALSE(render.FadesIntoScene(world));
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.00", "0.00"}));
    EXPECT_FALSE(render.FadesIntoScene(world));

    // The game paused (time scale 0): the fade runs on real time all the same. The new scene
    // knows it comes in through the fade before its first picture, and while it lasts.
    world.SetTimeScale(0.0f);
    // Drops the lines of the first scene so that the next comparison holds only the frames after
    // this change.
    calls.clear();
    world.UnloadScene();
    // Takes one answer before the first frame of the new scene and one after each of five frames,
    // six in all.
    std::vector<bool> fadesIn{render.FadesIntoScene(world)};
    for (int i = 0; i < 5; ++i) {
        world.Frame(0.1f);
        fadesIn.push_back(render.FadesIntoScene(world));
    }
    // The opacity falls by a third with each frame of 0.1 seconds, so the fade takes 0.3 seconds.
    // Only the first frame is told to keep the leaving picture, and the value stays at zero
    // afterwards.
    EXPECT_EQ(calls, (std::vector<std::string>{"keep 1.00", "0.67", "0.33", "0.00", "0.00"}));
    // The first four answers are the one before any frame and those after opacities 1.00, 0.67 and
    // 0.33. The answer after the fourth frame, where the opacity first reads 0.00, is not checked;
    // the last one must be false.
    EXPECT_EQ(std::vector<bool>(fadesIn.begin(), fadesIn.begin() + 4),
              (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(fadesIn.back()) << "over once the old picture is gone";

    // Off: no fade.
    render.sceneFadeSeconds = 0.0f;
    calls.clear();
    world.UnloadScene();
    EXPECT_FALSE(render.FadesIntoScene(world));
    world.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.00"}));
}

// One frame is drawn, the backend is taken away, five frames pass undrawn and only then does the
// scene change. Neither the missing backend nor a new one set after the change may bring up a fade
// from that old picture.
TEST(RenderSystem, NoFadeFromAPictureDrawnLongBefore) {
    // A run that draws only now and then (a script's screenshots) has no picture of the
    // moment the old scene left.
    World world;
    auto& render = world.AddSystem(std::make_unique<RenderSystem>());
    std::vector<std::string> calls;
    world.UnloadScene();
    auto backend = std::make_unique<FadeRecorder>(calls);
    render.SetBackend(std::move(backend));
    world.Frame(0.1f);
    render.SetBackend(nullptr);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.1f);
    world.UnloadScene();
    EXPECT_FALSE(render.FadesIntoScene(world)) << "headless now";
    // The new recorder writes to the same vector, so the final list holds one line from each of
    // the two backends.
    render.SetBackend(std::make_unique<FadeRecorder>(calls));
    EXPECT_FALSE(render.FadesIntoScene(world));
    world.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.00", "0.00"}));
}

// No backend is set, yet Frame must still run. The screenshot's message has to give both the
// reason and the file that was asked for.
TEST(RenderSystem, HeadlessItDrawsNothingAndHasNoScreenshot) {
    World world;
    auto& render = world.AddSystem(std::make_unique<RenderSystem>());
    world.Frame(1.0f / 60);
    std::string error;
    EXPECT_FALSE(render.SaveScreenshot(std::filesystem::path(::testing::TempDir()) / "none.png", error));
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
}

TEST(RenderSystem, ABackendDrawsEachFrameWithTheLayersAndGivesTheScreenshot) {
    World world;
    auto& render = world.AddSystem(std::make_unique<RenderSystem>(640, 360));
    std::vector<std::string> calls;
    render.SetBackend(std::make_unique<FakeBackend>(calls));
    render.AddCanvasLayer(std::make_unique<Squares>(2));
    render.AddCanvasLayer(std::make_unique<Squares>(1));
    const auto file = std::filesystem::path(::testing::TempDir()) / "shot.png";
    std::string error;
    // Asked before the first Frame, so the backend's own refusal must come through in the error.
    EXPECT_FALSE(render.SaveScreenshot(file, error)) << "nothing drawn yet";
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;

    world.Frame(1.0f / 60);
    // Two squares from the first layer and one from the second, painted into one list by a single
    // render call.
    EXPECT_EQ(calls, (std::vector<std::string>{"render 3"}));
    ASSERT_TRUE(render.SaveScreenshot(file, error)) << error;
    PixelBuffer back;
    // Reads the saved file back, which checks the writing and the reading of PNG together. The
    // first byte is the red channel of the first pixel.
    ASSERT_TRUE(ReadPng(file, back, error)) << error;
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.rgba[0], 255);
}

TEST(CanvasDrawList, RectsCarryThePictureAndInvisibleItemsAreDropped) {
    CanvasDrawList list;
    list.AddRect({10, 20}, {30, 40}, Color::Red());
    ASSERT_EQ(list.Items().size(), 1u);
    const auto& points = list.Items()[0].points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].position, (Vector2{10, 20}));
    // The third point is the corner opposite the first: position plus size, 10 + 30 = 40 and 20 +
    // 40 = 60.
    EXPECT_EQ(points[2].position, (Vector2{40, 60}));
    EXPECT_EQ(points[2].uv, (Vector2{1, 1}));

    // None of these four may add to the one item already in the list: a fully clear colour, a
    // shape of two points that encloses no area, an empty text, and a text of half a pixel.
    list.AddRect({0, 0}, {5, 5}, Color::Clear());
    list.AddShape({{{0, 0}, {0, 0}}, {{1, 1}, {1, 1}}}, Color::White());
    list.AddText("", {0, 0}, {10, 10}, 12, Color::White(), TextAnchorX::Left, TextAnchorY::Top);
    list.AddText("hi", {0, 0}, {10, 10}, 0.5f, Color::White(), TextAnchorX::Left, TextAnchorY::Top);
    EXPECT_EQ(list.Items().size(), 1u) << "transparent, degenerate, empty and sub-pixel items draw nothing";
}

// A list kept from frame to frame refills the items it cleared: nothing of an item's last
// use may show through in the next.
TEST(CanvasDrawList, AClearedListRefilledHoldsWhatAFreshOneWould) {
    const Texture picture;
    const RenderTexture target;
    // Gives the list items with much to leave behind: a texture, a long text with its box and
    // anchors, and a render texture.
    auto fill = [&](CanvasDrawList& list) {
        list.AddRect({1, 2}, {3, 4}, Color::Red(), &picture);
        list.AddText("a longer text than a short string holds", {5, 6}, {70, 80}, 20, Color::White(),
                     TextAnchorX::Right, TextAnchorY::Bottom);
        list.AddShape({{{0, 0}, {0, 0}}, {{1, 1}, {1, 1}}, {{2, 0}, {1, 0}}}, Color::Black(), nullptr,
                      &target);
    };
    // Puts another kind of item in each used place: text where the textured rectangle was, and
    // rectangles where the text and the shape were. The fourth item goes one place beyond what was
    // filled before.
    auto refill = [](CanvasDrawList& list) {
        list.AddText("hi", {9, 9}, {10, 10}, 12, Color::White(), TextAnchorX::Left, TextAnchorY::Top);
        list.AddRect({0, 0}, {5, 5}, Color::White());
        list.AddRect({2, 2}, {1, 1}, Color::Black());
        list.AddText("more", {0, 0}, {1, 1}, 8, Color::Red(), TextAnchorX::Center, TextAnchorY::Middle);
    };
    CanvasDrawList kept;
    fill(kept);
    kept.Clear();
    EXPECT_TRUE(kept.Items().empty());
    refill(kept);
    CanvasDrawList fresh;
    refill(fresh);
    // The sizes must match before the loop, since it uses the same index in both lists; the point
    // counts are asserted first for the same reason.
    ASSERT_EQ(kept.Items().size(), fresh.Items().size());
    for (std::size_t i = 0; i < fresh.Items().size(); ++i) {
        const CanvasItem& a = kept.Items()[i];
        const CanvasItem& b = fresh.Items()[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.color, b.color) << i;
        ASSERT_EQ(a.points.size(), b.points.size()) << i;
        for (std::size_t p = 0; p < a.points.size(); ++p) {
            EXPECT_EQ(a.points[p].position, b.points[p].position) << i;
            EXPECT_EQ(a.points[p].uv, b.points[p].uv) << i;
        }
        EXPECT_EQ(a.texture, b.texture) << i;
        EXPECT_EQ(a.renderTexture, b.renderTexture) << i;
        EXPECT_EQ(a.text, b.text) << i;
        EXPECT_EQ(a.boxMin, b.boxMin) << i;
        EXPECT_EQ(a.boxSize, b.boxSize) << i;
        EXPECT_EQ(a.pixelSize, b.pixelSize) << i;
        EXPECT_EQ(a.anchorX, b.anchorX) << i;
        EXPECT_EQ(a.anchorY, b.anchorY) << i;
    }
}

} // namespace
} // namespace engine
