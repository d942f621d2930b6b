#pragma once

#include "engine/core/System.h"

namespace engine {

// Drawing. Headless for now: it only knows the size of the screen that the cameras
// project onto; the window and the drawing come later.
class RenderSystem : public System {
public:
    static constexpr int HeadlessWidth = 1920;
    static constexpr int HeadlessHeight = 1080;

    RenderSystem() = default;
    RenderSystem(int width, int height) { SetScreenSize(width, height); }

    int ScreenWidth() const { return width_; }   // pixels
    int ScreenHeight() const { return height_; } // pixels
    // Sizes below 1 pixel are raised to 1.
    void SetScreenSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    int width_ = HeadlessWidth;
    int height_ = HeadlessHeight;
};

} // namespace engine
