#include "engine/render/RenderSystem.h"
#include "tests/engine/window/DisplayScene.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <vector>

namespace engine::windowtest {
namespace {

// What the window is about to show: its back buffer after a frame was drawn, before Present.
std::vector<std::uint8_t> WindowPixels(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The finished frame (what screenshots save) reaches the window pixel for pixel, whichever
// way it is copied there: every colour, the lit box, the texts, the smoothed edges.
void ExpectWindowShowsTheFrame(GraphicsApi api, int samples) {
    DisplayScene scene;
    scene.Build();
    if (!scene.Open(api, 640, 360, samples))
        return;
    scene.Frames(1);
    scene.window->PumpEvents();
    scene.world.Frame(1.0f / 60.0f);
    PixelBuffer frame;
    std::string error;
    ASSERT_TRUE(scene.render.Backend()->ReadPixels(frame, error)) << error;
    const std::vector<std::uint8_t> shown = WindowPixels(frame.width, frame.height);
    int different = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* a = frame.At(x, y);
            const std::uint8_t* b = &shown[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                if (different++ == 0)
                    firstX = x, firstY = y;
            }
        }
    EXPECT_EQ(different, 0) << "pixels that differ from the frame; the first at " << firstX << "," << firstY;
    scene.window->Present();
}

TEST(DisplayWindow, TheWindowShowsTheFramePixelForPixel) {
    REQUIRE_DISPLAY();
    ExpectWindowShowsTheFrame(GraphicsApi::Auto, -1);
}

TEST(DisplayWindow, TheWindowShowsTheFramePixelForPixelWithOpenGlEsAndSmoothEdges) {
    REQUIRE_DISPLAY();
    ExpectWindowShowsTheFrame(GraphicsApi::Es, 4);
}

} // namespace
} // namespace engine::windowtest
