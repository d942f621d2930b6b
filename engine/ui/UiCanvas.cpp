/*
 * Derives scale and canvas size from the screen's pixels.
 */
#include "engine/ui/UiCanvas.h"

#include "engine/ui/RectLayout.h"

#include <algorithm>

namespace engine {

UiCanvas UiCanvas::ForScreen(float width, float height) {
    UiCanvas c;
    c.screenSize = {std::max(width, 1.0f), std::max(height, 1.0f)};
    // The smaller ratio wins: 1024 x 768 gives 0.533, hence 1920 x 1440.
    c.scale =
        std::min(c.screenSize.x / RectLayout::ReferenceWidth, c.screenSize.y / RectLayout::ReferenceHeight);
    c.size = c.screenSize / c.scale;
    return c;
}

} // namespace engine
