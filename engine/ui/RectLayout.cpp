/*
 * Computes a widget's rectangle by recursion up the hierarchy. CanvasRect asks ParentRect what the
 * anchors refer to, and ParentRect asks the nearest ancestor with a layout for its own CanvasRect,
 * until none is left and the canvas serves. No result is stored here, so each call walks up again.
 */
#include "engine/ui/RectLayout.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectLayout::Describe(TypeBuilder<RectLayout>& type) {
    type.Field("anchorMin", &RectLayout::anchorMin)
        .Field("anchorMax", &RectLayout::anchorMax)
        .Field("pivot", &RectLayout::pivot)
        .Field("anchoredPosition", &RectLayout::anchoredPosition)
        .Field("sizeDelta", &RectLayout::sizeDelta);
}

UiRect RectLayout::ParentRect(const UiRect& canvas) const {
    for (const GameObject* o = Owner().Parent(); o; o = o->Parent())
        if (const auto* layout = o->GetComponent<RectLayout>())
            return layout->CanvasRect(canvas);
    return canvas;
}

UiRect RectLayout::CanvasRect(const UiRect& canvas) const {
    return RectIn(ParentRect(canvas));
}

UiRect RectLayout::RectIn(const UiRect& parent) const {
    const Vector2 low{parent.min.x + parent.size.x * anchorMin.x, parent.min.y + parent.size.y * anchorMin.y};
    const Vector2 high{parent.min.x + parent.size.x * anchorMax.x,
                       parent.min.y + parent.size.y * anchorMax.y};
    const Vector2 box = high - low;
    // Default values in a 1920 x 1080 parent: the anchors meet at (960, 540), the box is empty,
    // the size is 100 x 100 and the corner lands at (910, 490).
    const Vector2 size = box + sizeDelta;
    const Vector2 pivotAt{low.x + box.x * pivot.x + anchoredPosition.x,
                          low.y + box.y * pivot.y + anchoredPosition.y};
    return {{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y}, size};
}

} // namespace engine
