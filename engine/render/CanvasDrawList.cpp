#include "engine/render/CanvasDrawList.h"

namespace engine {

void CanvasDrawList::AddRect(Vector2 min, Vector2 size, Color color, const Texture* texture) {
    const Vector2 max = min + size;
    AddShape({{min, {0, 0}}, {{min.x, max.y}, {0, 1}}, {max, {1, 1}}, {{max.x, min.y}, {1, 0}}}, color,
             texture);
}

void CanvasDrawList::AddShape(std::vector<CanvasVertex> points, Color color, const Texture* texture,
                              const RenderTexture* renderTexture) {
    if (points.size() < 3 || color.a <= 0.0f)
        return;
    CanvasItem item;
    item.kind = CanvasItem::Kind::Shape;
    item.points = std::move(points);
    item.color = color;
    item.texture = texture;
    item.renderTexture = renderTexture;
    items_.push_back(std::move(item));
}

void CanvasDrawList::AddText(std::string text, Vector2 boxMin, Vector2 boxSize, float pixelSize, Color color,
                             TextAnchorX anchorX, TextAnchorY anchorY) {
    if (text.empty() || color.a <= 0.0f || pixelSize < 1.0f)
        return;
    CanvasItem item;
    item.kind = CanvasItem::Kind::Text;
    item.text = std::move(text);
    item.boxMin = boxMin;
    item.boxSize = boxSize;
    item.pixelSize = pixelSize;
    item.color = color;
    item.anchorX = anchorX;
    item.anchorY = anchorY;
    items_.push_back(std::move(item));
}

} // namespace engine
