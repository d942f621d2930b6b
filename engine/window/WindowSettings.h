#pragma once

#include "engine/render/gl/OpenGlBackend.h"

#include <string>

namespace engine {

// Which OpenGL the window asks for.
enum class GraphicsApi {
    Auto,    // desktop OpenGL 3.3 core, else OpenGL ES 3.0 (phones ask for ES first)
    Desktop, // OpenGL 3.3 core only
    Es,      // OpenGL ES 3.0 only (checks the phone path on a desktop)
};

struct WindowSettings {
    std::string title = "Ironshift";
    int width = 1280; // window size in screen units (pixels on ordinary displays), 1 or more
    int height = 720;
    bool resizable = true;
    bool vsync = true; // wait for the display between frames
    bool fullscreen = false;
    bool hidden = false;          // never shown: draws off screen only (screenshots)
    bool showFps = false;         // F3 toggles it
    bool pauseOnFocusLoss = true; // see Window::Paused
    GraphicsApi api = GraphicsApi::Auto;
    gl::OpenGlSettings renderer;
};

} // namespace engine
