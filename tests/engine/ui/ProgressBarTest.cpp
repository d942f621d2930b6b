/*
 * Checks that a progress bar field, set by object name through its codec, drives the Slider or the
 * Image fill found on that object. One bar is pointed in turn at a slider, an image, an unsuitable
 * object and null, so each step starts from the state the step before left.
 */
#include "engine/ui/ProgressBar.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ByName : RefResolver {
    World& world;
    explicit ByName(World& w) : world(w) {}
    GameObject* ResolveObject(const Json& key, std::string& error) override {
        // An unknown name comes back as null, and the error text is filled in only then.
        GameObject* o = world.FindAnyByName(key.get<std::string>());
        if (!o)
            error = "no object " + key.dump();
        return o;
    }
};

// A loading bar may be a slider or a filled image; a scene naming either is accepted.
TEST(ProgressBarTest, ASliderOrAFilledImageShowsTheProgress) {
    World world;
    Slider& slider = world.CreateObject("SliderBar").AddComponent<Slider>();
    Image& image = world.CreateObject("ImageBar").AddComponent<Image>();
    // It exists but carries neither widget, so the refusal further down comes from the missing
    // component and not from a failed lookup.
    world.CreateObject("Label");
    ByName refs(world);

    ProgressBar bar;
    ASSERT_EQ(FieldCodec<ProgressBar>::Set(bar, "SliderBar", refs), "");
    bar.Show(0.3f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.3f);
    EXPECT_FLOAT_EQ(bar.Shown(), 0.3f);
    EXPECT_EQ(FieldCodec<ProgressBar>::Get(bar), "SliderBar");

    ASSERT_EQ(FieldCodec<ProgressBar>::Set(bar, "ImageBar", refs), "");
    bar.Show(0.9f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.9f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.3f) << "the slider is no longer the bar";
    EXPECT_EQ(FieldCodec<ProgressBar>::Get(bar), "ImageBar");

    EXPECT_EQ(FieldCodec<ProgressBar>::Set(bar, "Label", refs),
              "object \"Label\" has neither a Slider nor an Image to show the progress on");
    EXPECT_EQ(FieldCodec<ProgressBar>::Get(bar), "ImageBar") << "a refused value leaves the bar";
    // Null is accepted as an empty reference, so Set succeeds and the failure comes only when Show
    // has nothing to draw on.
    ASSERT_EQ(FieldCodec<ProgressBar>::Set(bar, nullptr, refs), "");
    EXPECT_EQ(FieldCodec<ProgressBar>::Get(bar), nullptr);
    EXPECT_THROW(bar.Show(0.5f), MissingReferenceError);
}

} // namespace
} // namespace engine
