#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Places a widget on the UI canvas relative to its parent's rectangle (or the whole canvas
// when the parent has none). Canvas units are reference pixels of a 1920x1080 screen; the
// renderer scales them to the real window.
class RectLayout : public Component {
public:
    static constexpr const char* TypeName = "RectLayout";
    static void Describe(TypeBuilder<RectLayout>& type);

    static constexpr float ReferenceWidth = 1920.0f;
    static constexpr float ReferenceHeight = 1080.0f;

    Vector2 anchorMin{0.5f, 0.5f}; // lower-left anchor, fraction of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f}; // upper-right anchor, fraction of the parent rectangle
    Vector2 pivot{0.5f,
                  0.5f}; // point of this rectangle that sits at the anchored position, fraction of its size
    Vector2 anchoredPosition{0, 0}; // pivot offset from the anchor point, reference pixels
    Vector2 sizeDelta{
        100.0f,
        100.0f}; // size beyond the anchor box, reference pixels (the whole size when the anchors meet)

    // Where this widget lies on the canvas, through the parents' layouts.
    UiRect CanvasRect() const { return CanvasRect(ReferenceCanvas()); }
    // The rectangle the anchors refer to: the nearest parent layout's, else the canvas.
    UiRect ParentRect() const { return ParentRect(ReferenceCanvas()); }
    // The same on a canvas of another shape (a wider screen: see UiCanvas).
    UiRect CanvasRect(const UiRect& canvas) const;
    UiRect ParentRect(const UiRect& canvas) const;
    // This layout inside `parent`, the rectangle its anchors refer to.
    UiRect RectIn(const UiRect& parent) const;

    static constexpr UiRect ReferenceCanvas() { return {{0, 0}, {ReferenceWidth, ReferenceHeight}}; }
};

} // namespace engine
