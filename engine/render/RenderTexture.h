#pragma once

#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

#include <memory>
#include <string>

namespace engine {

// A picture a camera draws into (the minimap view). Its contents live on the graphics
// device; Release discards them and the next drawing makes them anew.
class RenderTexture : public Asset {
public:
    static constexpr const char* AssetKind = "rendertexture";

    int width = 256;  // pixels, 1 to Texture::MaxSide
    int height = 256; // pixels, 1 to Texture::MaxSide

    // The contents exist (drawn into since the last Release).
    bool IsCreated() const { return created_; }
    // Called by the renderer when it makes the contents.
    void Create() { created_ = true; }
    // Discards the contents.
    void Release() {
        created_ = false;
        ++releaseCount_;
    }
    // Releases so far, for tests and reports.
    int ReleaseCount() const { return releaseCount_; }

    // A render texture from its file entry {"name", "width", "height"}; null with `error`
    // naming the field when the entry is wrong.
    static std::unique_ptr<RenderTexture> FromJson(const Json& entry, std::string& error);

private:
    bool created_ = false;
    int releaseCount_ = 0;
};

} // namespace engine
