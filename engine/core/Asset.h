#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

// Shared content that outlives scenes: materials, textures, sound clips, templates. Scene
// files refer to an asset by its name; every user of a material sees the same one.
// A derived type declares `static constexpr const char* AssetKind = "material";`.
class Asset : public Object {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

} // namespace engine
