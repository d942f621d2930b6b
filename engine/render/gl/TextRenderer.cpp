/*
 * Turns strings into white textures with SDL_ttf and keeps them between frames. Open starts the
 * library and tries one font size; Render looks a picture up by size, wrap width, alignment and
 * text, and draws and uploads it only on a miss. The frame counter ties Render to EndFrame: Render
 * stamps entries with it, EndFrame advances it and erases those whose stamp is too old.
 */
#include "engine/render/gl/internal/TextRenderer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace engine::gl {

namespace {
// Frames a picture stays after its last use.
constexpr std::uint64_t KeepFrames = 90;
constexpr int SmallestSize = 4;
constexpr int LargestSize = 400;

void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}
} // namespace

std::unique_ptr<TextRenderer> TextRenderer::Open(const std::filesystem::path& fontFile, std::string& error) {
    std::unique_ptr<TextRenderer> out(new TextRenderer(fontFile));
    // SDL_ttf counts its users: every renderer starts it and stops it once.
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    // Set only after TTF_Init succeeded, so the destructor of a renderer that failed to start
    // leaves SDL_ttf's count alone.
    out->ownsTtf_ = true;
    // Opening one size now finds a missing or broken font file at start, not at the first text.
    if (!out->FontOfSize(16)) {
        error = "cannot open the font " + fontFile.string() + ": " + TTF_GetError();
        return nullptr;
    }
    return out;
}

TextRenderer::~TextRenderer() {
    cache_.clear();
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (ownsTtf_)
        TTF_Quit();
}

TTF_Font* TextRenderer::FontOfSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, SmallestSize, LargestSize);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end())
        return it->second;
    // At SDL_ttf's 72 dots per inch a point is a pixel.
    TTF_Font* font = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    if (!font)
        return nullptr;
    fonts_.emplace(pixelSize, font);
    return font;
}

const GlTexture* TextRenderer::Render(const std::string& text, int pixelSize, int wrapWidth,
                                      TextAnchorX align) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return nullptr;
    // Clamped before the key is built, so requests for sizes 2 and 4 share one picture.
    pixelSize = std::clamp(pixelSize, SmallestSize, LargestSize);
    // A negative width would become a huge one in the cast to Uint32 below.
    wrapWidth = std::max(0, wrapWidth);
    // Built in a kept string: a text drawn again (every frame) finds its picture without
    // allocating.
    std::string& key = key_;
    key.clear();
    AppendNumber(key, pixelSize);
    key += '/';
    AppendNumber(key, wrapWidth);
    key += '/';
    AppendNumber(key, static_cast<int>(align));
    key += '/';
    // The text comes last, so a slash inside it cannot be mistaken for one of the separators.
    key += text;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    TTF_Font* font = FontOfSize(pixelSize);
    if (!font)
        return nullptr;
    // One font serves all alignments of its size, so the setting is renewed before each drawing.
    TTF_SetFontWrappedAlign(font, align == TextAnchorX::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAnchorX::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
    if (!drawn)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba)
        return nullptr;
    // Surfaces run top-down; textures bottom-up.
    const int w = rgba->w, h = rgba->h;
    // The surface's pitch may be larger than w * 4, so rows are copied one by one without their
    // padding; with h = 3, source row 0 lands in row 2.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4,
                    source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // The key is copied in, which leaves key_ its room. Later insertions do not move the entry, so
    // the returned pointer holds until EndFrame erases it.
    auto [it, added] = cache_.emplace(key, Entry{GlTexture(w, h, pixels.data(), true, false), frame_});
    return &it->second.texture;
}

void TextRenderer::EndFrame() {
    // A picture last used in frame 10 goes when the counter reaches 101: 101 - 10 is the first
    // difference above 90.
    ++frame_;
    std::erase_if(cache_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > KeepFrames; });
}

} // namespace engine::gl
