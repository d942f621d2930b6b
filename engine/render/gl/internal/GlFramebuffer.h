#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

// An off-screen picture to draw into: a colour texture with a depth buffer (views and
// render textures), a depth texture alone (the sun's shadow map), or multisampled colour
// and depth (smooth edges; copied into a ColorDepth one to be read).
class GlFramebuffer {
public:
    enum class Kind { ColorDepth, ShadowDepth, Multisampled };

    // `samples`: Multisampled only, 2 or more.
    GlFramebuffer(Kind kind, int width, int height, int samples = 0);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // False when the driver refuses the combination (reported once by the owner).
    bool Complete() const { return complete_; }
    void Bind() const;
    GLuint Id() const { return framebuffer_; }
    // The colour texture (ColorDepth) or the depth texture (ShadowDepth); 0 when multisampled.
    GLuint Texture() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint depth_ = 0; // renderbuffer, ColorDepth and Multisampled
    GLuint color_ = 0; // renderbuffer, Multisampled only
    int width_;
    int height_;
    bool complete_ = false;
};

} // namespace engine::gl
