/*
 * Formats the counter's figures and paints them on a translucent box whose size follows the screen
 * height, with a second line when a device name is set.
 */
#include "engine/window/FpsOverlay.h"

#include "engine/render/CanvasDrawList.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string FpsOverlay::Readout(const FrameRateCounter& counter) {
    char text[96];
    // Text beyond 95 characters is cut off, still terminated.
    std::snprintf(text, sizeof text, "%.1f fps  %.1f ms (worst %.1f)", counter.FramesPerSecond(),
                  counter.MeanMilliseconds(), counter.WorstMilliseconds());
    return text;
}

void FpsOverlay::Paint(World&, Vector2 screenSize, CanvasDrawList& out) {
    if (!visible)
        return;
    // Readable on small and large screens alike: about 2% of the height per line.
    const float line = std::max(12.0f, screenSize.y * 0.022f);
    const float margin = line * 0.5f;
    const float lines = device.empty() ? 1.0f : 2.0f;
    // At a height of 1000, line is 22 and margin 11, so a one-line box is 39.6 high.
    const Vector2 size{std::min(screenSize.x - 2 * margin, line * 30.0f), line * 1.3f * lines + margin};
    // The origin is at the bottom, so the top-left corner needs this subtraction.
    const Vector2 min{margin, screenSize.y - margin - size.y};
    out.AddRect(min, size, {0, 0, 0, 0.6f});
    const Vector2 textMin{min.x + margin * 0.5f, min.y};
    const Vector2 textSize{size.x - margin, size.y - margin * 0.5f};
    out.AddText(Readout(counter_) + (device.empty() ? "" : "\n" + device), textMin, textSize, line,
                {1.0f, 1.0f, 0.6f, 1.0f}, TextAnchorX::Left, TextAnchorY::Top);
}

} // namespace engine
