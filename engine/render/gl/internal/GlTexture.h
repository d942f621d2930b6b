#pragma once

#include <cstdint>
#include <epoxy/gl.h>

namespace engine {
class Texture;
}

namespace engine::gl {

// A 2D RGBA picture on the device, rows from the bottom up.
class GlTexture {
public:
    // `rgba` may be null (contents undefined until drawn into). `smooth`: linear filtering
    // and mipmaps when `repeat` (tiled surfaces), else nearest.
    GlTexture(int width, int height, const std::uint8_t* rgba, bool smooth, bool repeat);
    // Generated from the texture's recipe, pixel by pixel, repeating and mipmapped.
    static GlTexture FromRecipe(const Texture& texture);
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine::gl
