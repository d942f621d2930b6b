#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// How a surface looks: a main texture tinted by a colour. Shared: every renderer that uses
// a material sees a change to it at once.
class Material : public Asset {
public:
    static constexpr const char* AssetKind = "material";
    Color color = Color::White(); // multiplies the texture

    Texture* MainTexture() const { return mainTexture_.Get(); }
    // Null: untextured, `color` alone.
    void SetMainTexture(Ref<Texture> texture) { mainTexture_ = texture; }

    // A material from its file entry {"name", "mainTexture"? (texture name or null),
    // "color"?}, the texture found through `assets`; null with `error` naming the field
    // when the entry is wrong or the texture unknown.
    static std::unique_ptr<Material> FromJson(const Json& entry, RefResolver& assets, std::string& error);

private:
    Ref<Texture> mainTexture_;
};

} // namespace engine
