#pragma once

#include "engine/core/Reflection.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

// What a camera's view starts from before its objects are drawn.
enum class CameraClearFlags {
    Skybox,     // a sky gradient
    SolidColor, // the camera's backgroundColor
    Depth,      // keeps what earlier cameras drew, objects go on top
    Nothing,    // keeps colour and depth (trails, overlays sharing the depth)
};

struct CameraClearFlagsName {
    CameraClearFlags value;
    std::string_view name;
};

inline constexpr std::array<CameraClearFlagsName, 4> CameraClearFlagsNames{{
    {CameraClearFlags::Skybox, "skybox"},
    {CameraClearFlags::SolidColor, "solidColor"},
    {CameraClearFlags::Depth, "depth"},
    {CameraClearFlags::Nothing, "nothing"},
}};

template <> struct FieldCodec<CameraClearFlags> {
    static std::string Name() { return "one of skybox, solidColor, depth, nothing"; }
    static Json Get(const CameraClearFlags& v) {
        for (const auto& n : CameraClearFlagsNames)
            if (n.value == v)
                return std::string(n.name);
        return nullptr;
    }
    static std::string Set(CameraClearFlags& out, const Json& v, RefResolver&) {
        if (v.is_string())
            for (const auto& n : CameraClearFlagsNames)
                if (v.get<std::string>() == n.name) {
                    out = n.value;
                    return {};
                }
        return "expected " + Name() + ", got " + detail::Kind(v);
    }
};

} // namespace engine
