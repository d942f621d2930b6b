#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

// An off-screen picture to draw into: a colour texture with a depth buffer (views and
// render textures), or a depth texture alone (the sun's shadow map).
class GlFramebuffer {
public:
    enum class Kind { ColorDepth, ShadowDepth };

    GlFramebuffer(Kind kind, int width, int height);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // False when the driver refuses the combination (reported once by the owner).
    bool Complete() const { return complete_; }
    void Bind() const;
    GLuint Id() const { return framebuffer_; }
    // The colour texture (ColorDepth) or the depth texture (ShadowDepth).
    GLuint Texture() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint depth_ = 0; // renderbuffer, ColorDepth only
    int width_;
    int height_;
    bool complete_ = false;
};

} // namespace engine::gl
