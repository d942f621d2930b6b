/*
 * Lays out labels, bars and panels at known rectangles and checks which pairs OverlappingLabels
 * reports for a 1920 x 1080 screen. Each result reads "'upper' over 'lower'", with the widget
 * drawn later named first, so the order of creation matters as much as the rectangles. The
 * expected lists are compared whole, so an extra pair fails a test just as a lost one does.
 */
#include "engine/ui/LabelOverlap.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Rects in reference pixels from the lower-left corner of the parent (a 1920 x 1080 screen
// is the reference canvas itself).
GameObject& Widget(World& world, const char* name, UiRect rect, GameObject* parent = nullptr) {
    auto& o = world.CreateObject(name, parent);
    auto& layout = o.AddComponent<RectLayout>();
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.anchoredPosition = rect.min;
    layout.sizeDelta = rect.size;
    return o;
}

// The text must not be empty for the label to count, so the name doubles as its text.
GameObject& Label(World& world, const char* name, UiRect rect, GameObject* parent = nullptr) {
    auto& o = Widget(world, name, rect, parent);
    o.AddComponent<Text>().text = name;
    return o;
}

// Turning interactable off makes the slider a readout; one the player can move is not reported.
GameObject& Bar(World& world, const char* name, UiRect rect) {
    auto& o = Widget(world, name, rect);
    o.AddComponent<Image>();
    o.AddComponent<Slider>().interactable = false;
    return o;
}

GameObject& Panel(World& world, const char* name, UiRect rect) {
    auto& o = Widget(world, name, rect);
    o.AddComponent<Image>();
    return o;
}

std::vector<std::string> Overlaps(const World& world) {
    return OverlappingLabels(world, 1920, 1080);
}

TEST(LabelOverlap, LabelsOverLabelsCountEvenInOneTree) {
    World world;
    Label(world, "Left", {{0, 0}, {100, 50}});
    // Covers x 90..190, so it shares the strip 90..100 with Left.
    Label(world, "Right", {{90, 0}, {100, 50}});
    auto& button = Widget(world, "Button", {{500, 500}, {200, 80}});
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    Label(world, "Caption", {{0, 0}, {200, 80}}, &button);
    Label(world, "OnButton", {{10, 10}, {50, 50}}, &button);
    Label(world, "Touching", {{190, 0}, {100, 50}}); // edge to edge is no overlap
    // Lies exactly on Left, so it would be reported if its text were not cleared.
    Label(world, "Empty", {{0, 0}, {100, 50}}).GetComponent<Text>()->text.clear();
    EXPECT_EQ(Overlaps(world),
              (std::vector<std::string>{"'Right' over 'Left'", "'OnButton' over 'Caption'"}));
}

TEST(LabelOverlap, AMessagePanelOverABarCounts) {
    World world;
    Bar(world, "HealthBar", {{340, 910}, {420, 34}});
    // The panel covers x 410..1510, y 810..940 and the bar x 340..760, y 910..944, so they share y
    // 910..940. The message reaches from 830 to 920 and meets the bar too.
    auto& panel = Panel(world, "MessagePanel", {{410, 810}, {1100, 130}});
    Label(world, "Message", {{30, 20}, {1040, 90}}, &panel);
    EXPECT_EQ(Overlaps(world),
              (std::vector<std::string>{"'MessagePanel' over 'HealthBar'", "'Message' over 'HealthBar'"}));

    // The top edge is now 700 + 130 = 830, below the bar's lower edge at 910.
    panel.GetComponent<RectLayout>()->anchoredPosition = {410, 700};
    EXPECT_EQ(Overlaps(world), std::vector<std::string>{});
}

TEST(LabelOverlap, BarsMeetBarsAndLabelsButNotTheirOwnParts) {
    World world;
    auto& fuse = Bar(world, "FuseBar", {{540, 800}, {360, 40}});
    Label(world, "FuseLabel", {{-190, 0}, {180, 40}}, &fuse); // its own caption beside it
    Label(world, "FuseValue", {{0, 0}, {360, 40}}, &fuse);    // and a readout on it
    Bar(world, "StaminaBar", {{340, 820}, {420, 20}});
    // Covers x 0..400, y 830..860: it meets the caption (x 350..530) and the stamina bar (from x
    // 340), but not the fuse bar, which starts at 540.
    Label(world, "Stray", {{0, 830}, {400, 30}});
    EXPECT_EQ(Overlaps(world),
              (std::vector<std::string>{"'StaminaBar' over 'FuseBar'", "'StaminaBar' over 'FuseLabel'",
                                        "'StaminaBar' over 'FuseValue'", "'Stray' over 'FuseLabel'",
                                        "'Stray' over 'StaminaBar'"}));
}

TEST(LabelOverlap, DialogsPicturesAndSlidersThePlayerMovesAreLeftOut) {
    World world;
    Bar(world, "HealthBar", {{340, 910}, {420, 34}});
    auto& dialog = Panel(world, "Dialog", {{0, 0}, {1920, 1080}});
    dialog.AddComponent<ModalPanel>();
    // The box covers the health bar and holds a label, as MessagePanel does above, but it is
    // inside a modal panel and is not reported. Its text still is.
    auto& inner = Widget(world, "DialogBox", {{300, 880}, {600, 100}}, &dialog);
    inner.AddComponent<Image>();
    Label(world, "DialogText", {{0, 0}, {600, 100}}, &inner);
    Panel(world, "Picture", {{300, 900}, {600, 100}}); // no text: not read
    auto& volume = Widget(world, "Volume", {{300, 900}, {600, 40}});
    volume.AddComponent<Slider>(); // the player moves it: a control, not a readout
    EXPECT_EQ(Overlaps(world), (std::vector<std::string>{"'DialogText' over 'HealthBar'"}));
}

} // namespace
} // namespace engine
