#pragma once

#include "engine/core/Color.h"
#include "engine/render/CanvasLayer.h"

#include <set>
#include <string>

namespace engine {

class Button;

// Draws the widgets of the canvas (objects with a RectLayout) in drawing order (Canvas layers,
// then hierarchy: CollectWidgets), so later ones cover earlier ones: images (colour, picture,
// fill), buttons (normal, pressed and greyed looks), sliders (track, fill, handle) and texts,
// scaled to the screen by UiCanvas.
class UiPainter : public CanvasLayer {
public:
    // Looks of widgets that carry no picture of their own.
    static constexpr Color PlainButton{0.86f, 0.86f, 0.86f, 1.0f};
    static constexpr Color SliderTrack{0.08f, 0.08f, 0.08f, 0.6f};
    static constexpr Color SliderFill{0.30f, 0.78f, 0.38f, 1.0f};
    static constexpr Color SliderHandle{0.96f, 0.96f, 0.96f, 1.0f};

    void Paint(World& world, Vector2 screenSize, CanvasDrawList& out) override;

    // The colour a button's picture is multiplied by: white normally, darker while held,
    // darker and half transparent while not interactable.
    static Color ButtonTint(const Button* button, bool held);

private:
    std::set<std::string> warned_; // sprite names already reported missing
};

} // namespace engine
