/*
 * Collects one frame's flat shapes and texts in drawing order, recycling items between frames. The
 * Add calls drop input that would not show, then take an item from NextItem and fill in the fields
 * their kind uses. Clear moves used items to spare_, which NextItem empties before it makes new
 * ones.
 */
#include "engine/render/CanvasDrawList.h"

namespace engine {

void CanvasDrawList::Clear() {
    for (CanvasItem& item : items_)
        spare_.push_back(std::move(item));
    items_.clear();
}

CanvasItem& CanvasDrawList::NextItem(CanvasItem::Kind kind, Color color) {
    if (spare_.empty()) {
        items_.emplace_back();
    } else {
        items_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    // This reference holds only until the next item is added, as items_ may then reallocate.
    CanvasItem& item = items_.back();
    // Every field as a new item has it; the strings and points keep their room.
    const CanvasItem fresh;
    item.kind = kind;
    item.color = color;
    item.points.clear();
    item.texture = nullptr;
    item.renderTexture = nullptr;
    item.text.clear();
    item.boxMin = fresh.boxMin;
    item.boxSize = fresh.boxSize;
    item.pixelSize = fresh.pixelSize;
    item.anchorX = fresh.anchorX;
    item.anchorY = fresh.anchorY;
    return item;
}

void CanvasDrawList::AddRect(Vector2 min, Vector2 size, Color color, const Texture* texture) {
    if (color.a <= 0.0f)
        return;
    const Vector2 max = min + size;
    CanvasItem& item = NextItem(CanvasItem::Kind::Shape, color);
    // Corners go round from the bottom-left, so the fan makes two triangles: min (10, 20) and size
    // (30, 40) give (10, 20), (10, 60), (40, 60), (40, 20).
    item.points.assign({{min, {0, 0}}, {{min.x, max.y}, {0, 1}}, {max, {1, 1}}, {{max.x, min.y}, {1, 0}}});
    item.texture = texture;
}

void CanvasDrawList::AddShape(std::vector<CanvasVertex> points, Color color, const Texture* texture,
                              const RenderTexture* renderTexture) {
    if (points.size() < 3 || color.a <= 0.0f)
        return;
    CanvasItem& item = NextItem(CanvasItem::Kind::Shape, color);
    // Takes over the caller's buffer instead of copying into the recycled one.
    item.points = std::move(points);
    item.texture = texture;
    item.renderTexture = renderTexture;
}

void CanvasDrawList::AddText(std::string text, Vector2 boxMin, Vector2 boxSize, float pixelSize, Color color,
                             TextAnchorX anchorX, TextAnchorY anchorY) {
    if (text.empty() || color.a <= 0.0f || pixelSize < 1.0f)
        return;
    CanvasItem& item = NextItem(CanvasItem::Kind::Text, color);
    item.text = std::move(text);
    item.boxMin = boxMin;
    item.boxSize = boxSize;
    item.pixelSize = pixelSize;
    item.anchorX = anchorX;
    item.anchorY = anchorY;
}

} // namespace engine
