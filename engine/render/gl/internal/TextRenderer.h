#pragma once

#include "engine/render/CanvasDrawList.h"
#include "engine/render/gl/internal/GlTexture.h"

#include <SDL_ttf.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::gl {

// Texts drawn by SDL_ttf into textures, white on clear (the canvas shader tints them).
// Pictures are kept while they are drawn and dropped a few frames after their last use, so
// a changing text (a timer, a typewriter) does not pile textures up.
class TextRenderer {
public:
    // Null with `error` when the font cannot be opened.
    static std::unique_ptr<TextRenderer> Open(const std::filesystem::path& fontFile, std::string& error);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The picture of `text` with lines `pixelSize` high, wrapped at `wrapWidth` pixels (0:
    // only at line breaks) and aligned across by `align`; null when nothing would show.
    const GlTexture* Render(const std::string& text, int pixelSize, int wrapWidth, TextAnchorX align);
    // Ends a frame: pictures unused for a while go.
    void EndFrame();
    std::size_t CachedCount() const { return cache_.size(); }

private:
    TextRenderer(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {}
    TTF_Font* FontOfSize(int pixelSize);

    struct Entry {
        GlTexture texture;
        std::uint64_t lastUsed;
    };

    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::string key_; // the last text's cache key, kept for its room
    std::uint64_t frame_ = 0;
    bool ownsTtf_ = false;
};

} // namespace engine::gl
