#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace engine {

class RenderTexture;
class Texture;

// One point of a flat shape: screen pixels (origin bottom-left) and texture coordinates
// (origin bottom-left of the picture).
struct CanvasVertex {
    Vector2 position;
    Vector2 uv;
};

// Where text sits in its box, across and up.
enum class TextAnchorX { Left, Center, Right };
enum class TextAnchorY { Top, Middle, Bottom };

// A flat shape or a text drawn over the 3D views, in order: later items cover earlier ones.
struct CanvasItem {
    enum class Kind { Shape, Text };
    Kind kind = Kind::Shape;
    Color color = Color::White(); // tints the picture or the text
    // Shape: a fan of triangles around the first point (any polygon that every point of its
    // outline sees from the first point: rectangles, pie slices around their centre).
    std::vector<CanvasVertex> points;
    const Texture* texture = nullptr;             // shape picture; null: plain colour
    const RenderTexture* renderTexture = nullptr; // a camera's picture instead of a texture
    // Text: UTF-8, wrapped at the box width, lines at `pixelSize`.
    std::string text;
    Vector2 boxMin, boxSize; // pixels
    float pixelSize = 14.0f;
    TextAnchorX anchorX = TextAnchorX::Left;
    TextAnchorY anchorY = TextAnchorY::Top;
};

// What the canvas layers hand the renderer each frame. A list kept from frame to frame and
// cleared reuses its items' room: rectangles added again allocate nothing.
class CanvasDrawList {
public:
    // An axis-aligned rectangle with the whole picture on it.
    void AddRect(Vector2 min, Vector2 size, Color color, const Texture* texture = nullptr);
    // A fan of triangles around points[0]; fewer than 3 points draw nothing.
    void AddShape(std::vector<CanvasVertex> points, Color color, const Texture* texture = nullptr,
                  const RenderTexture* renderTexture = nullptr);
    void AddText(std::string text, Vector2 boxMin, Vector2 boxSize, float pixelSize, Color color,
                 TextAnchorX anchorX, TextAnchorY anchorY);

    const std::vector<CanvasItem>& Items() const { return items_; }
    void Clear();

private:
    // A cleared item to fill (with the room its points and text had), or a new one.
    CanvasItem& NextItem(CanvasItem::Kind kind, Color color);

    std::vector<CanvasItem> items_;
    std::vector<CanvasItem> spare_; // cleared items, kept for their room
};

} // namespace engine
