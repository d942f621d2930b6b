/*
 * Lists the pairs of shown labels, bars and message panels whose rectangles overlap at a given
 * screen size. OverlappingLabels collects the widgets, keeps those that IsBar, IsMessagePanel or
 * ShowsText accepts, and compares each one kept with those kept before it.
 */
#include "engine/ui/LabelOverlap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiWidgets.h"

namespace engine {

namespace {

// Strict comparisons: boxes that only touch, such as 0..10 and 10..20, do not overlap.
bool Overlap(const UiRect& a, const UiRect& b) {
    const Vector2 aMax = a.Max(), bMax = b.Max();
    return a.min.x < bMax.x && b.min.x < aMax.x && a.min.y < bMax.y && b.min.y < aMax.y;
}

bool ShowsText(const GameObject& object) {
    const Text* text = object.GetComponent<Text>();
    return text && text->IsActiveAndEnabled() && !text->text.empty();
}

// A slider that is not interactable only displays a value; one that can be moved is left out.
bool IsBar(const GameObject& object) {
    const Slider* slider = object.GetComponent<Slider>();
    return slider && slider->IsActiveAndEnabled() && !slider->interactable;
}

bool IsWithin(const GameObject& inner, const GameObject& outer) {
    // Starts at the parent, so an object is not within itself.
    for (const GameObject* o = inner.Parent(); o; o = o->Parent())
        if (o == &outer)
            return true;
    return false;
}

// A panel shows a message when shown text sits on it: itself or a widget inside it.
bool IsMessagePanel(const GameObject& object, const std::vector<UiWidget>& widgets) {
    const Image* image = object.GetComponent<Image>();
    // A Button on the same object rules it out, even a disabled one.
    if (!image || !image->IsActiveAndEnabled() || object.GetComponent<Button>())
        return false;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const ModalPanel* modal = o->GetComponent<ModalPanel>(); modal && modal->IsActiveAndEnabled())
            return false; // part of a dialog, drawn over the HUD on purpose
    if (ShowsText(object))
        return true;
    for (const UiWidget& w : widgets)
        if (ShowsText(*w.object) && IsWithin(*w.object, object))
            return true;
    return false;
}

struct ReadWidget {
    UiWidget widget;
    bool label = false; // a text; the others are bars and panels
};

} // namespace

std::vector<std::string> OverlappingLabels(const World& world, float width, float height) {
    const std::vector<UiWidget> widgets = CollectWidgets(world, UiCanvas::ForScreen(width, height).Root());
    std::vector<ReadWidget> read;
    for (const UiWidget& w : widgets) {
        // The label flag is used only when the bar and panel tests fail, so a widget is added at
        // most once.
        const bool label = ShowsText(*w.object);
        // A text on its own panel (the objective line) is the panel's message: one box, seen once.
        if (IsBar(*w.object) || IsMessagePanel(*w.object, widgets))
            read.push_back({w, false});
        else if (label)
            read.push_back({w, true});
    }
    std::vector<std::string> pairs;
    for (std::size_t upper = 0; upper < read.size(); ++upper)
        for (std::size_t lower = 0; lower < upper; ++lower) {
            const GameObject& up = *read[upper].widget.object;
            const GameObject& low = *read[lower].widget.object;
            const bool bothLabels = read[upper].label && read[lower].label;
            // A panel always covers the text inside it, so nesting is excused unless both are
            // labels.
            if (!bothLabels && (IsWithin(up, low) || IsWithin(low, up)))
                continue;
            if (Overlap(read[upper].widget.rect, read[lower].widget.rect))
                pairs.push_back("'" + up.Name() + "' over '" + low.Name() + "'");
        }
    return pairs;
}

} // namespace engine
