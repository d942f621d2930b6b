#pragma once

#include "engine/core/Reflection.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The shapes meshes are built from (the game ships no model files). Every shape fits the
// unit cube centred on its object before MeshRenderer::size stretches it.
enum class MeshPrimitive {
    Box,      // 1 x 1 x 1
    Sphere,   // diameter 1
    Capsule,  // along Y; rounded ends keep their shape when stretched
    Cylinder, // along Y, diameter 1, closed ends
    Plane,    // 1 x 1 in XZ, facing +Y, one-sided
};

struct MeshPrimitiveName {
    MeshPrimitive value;
    std::string_view name;
};

inline constexpr std::array<MeshPrimitiveName, 5> MeshPrimitiveNames{{
    {MeshPrimitive::Box, "box"},
    {MeshPrimitive::Sphere, "sphere"},
    {MeshPrimitive::Capsule, "capsule"},
    {MeshPrimitive::Cylinder, "cylinder"},
    {MeshPrimitive::Plane, "plane"},
}};

// Scene files write the shape by its name; any other name is told the choices.
template <> struct FieldCodec<MeshPrimitive> {
    static std::string Name() { return "one of box, sphere, capsule, cylinder, plane"; }
    static Json Get(const MeshPrimitive& v) {
        for (const auto& n : MeshPrimitiveNames)
            if (n.value == v)
                return std::string(n.name);
        return nullptr;
    }
    static std::string Set(MeshPrimitive& out, const Json& v, RefResolver&) {
        if (v.is_string())
            for (const auto& n : MeshPrimitiveNames)
                if (v.get<std::string>() == n.name) {
                    out = n.value;
                    return {};
                }
        return "expected " + Name() + ", got " + detail::Kind(v);
    }
};

} // namespace engine
