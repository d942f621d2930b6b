#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Adds a quad a-b-c-d (corners in order, clockwise seen from outside) with one normal.
void AddQuad(MeshData& mesh, const Vector3 (&corners)[4], Vector3 normal, Vector2 uvScale = {1, 1}) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vector2 uvs[4] = {{0, 0}, {0, uvScale.y}, {uvScale.x, uvScale.y}, {uvScale.x, 0}};
    for (int i = 0; i < 4; ++i)
        mesh.vertices.push_back({corners[i], normal, uvs[i]});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + i);
}

void BuildBox(MeshData& mesh, Vector3 h) {
    // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside.
    AddQuad(mesh, {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}}, {0, 0, -1});
    AddQuad(mesh, {{h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}}, {0, 0, 1});
    AddQuad(mesh, {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}}, {1, 0, 0});
    AddQuad(mesh, {{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}}, {-1, 0, 0});
    AddQuad(mesh, {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}, {0, 1, 0});
    AddQuad(mesh, {{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}}, {0, -1, 0});
}

// A surface of revolution about Y: `profile` gives (radius, y, normal radius, normal y) for
// v from 0 (bottom) to 1 (top); `rings` steps along it.
template <class Profile> void BuildRevolved(MeshData& mesh, int segments, int rings, Profile profile) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const auto [radius, y, nr, ny] = profile(v);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            // Positive angles turn +Z towards +X, so u runs clockwise seen from above.
            const float a = u * 2.0f * Pi;
            const float sx = std::sin(a), cz = std::cos(a);
            mesh.vertices.push_back(
                {{radius * sx, y, radius * cz}, Vector3{nr * sx, ny, nr * cz}.Normalized(), {u, v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + row; // one ring up
            // a, a+1 along the ring (clockwise from above), b above a.
            for (std::uint32_t i : {a, a + 1, b + 1, a, b + 1, b})
                mesh.indices.push_back(i);
        }
}

// A flat disc at height y facing up (+1) or down (-1).
void BuildDisc(MeshData& mesh, int segments, float radius, float y, float facing) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, facing, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Pi;
        const float sx = std::sin(a), cz = std::cos(a);
        mesh.vertices.push_back(
            {{radius * sx, y, radius * cz}, {0, facing, 0}, {0.5f + 0.5f * sx, 0.5f + 0.5f * cz}});
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
        if (facing > 0)
            for (std::uint32_t i : {centre, a, a + 1})
                mesh.indices.push_back(i);
        else
            for (std::uint32_t i : {centre, a + 1, a})
                mesh.indices.push_back(i);
    }
}

struct Ring {
    float radius, y, nr, ny;
};

} // namespace

MeshData MeshData::Build(MeshPrimitive shape, Vector3 size, int segments) {
    size = {std::max(size.x, 0.001f), std::max(size.y, 0.001f), std::max(size.z, 0.001f)};
    segments = std::clamp(segments, 8, 128);
    MeshData mesh;
    const Vector3 half = size * 0.5f;
    switch (shape) {
    case MeshPrimitive::Box:
        BuildBox(mesh, half);
        break;
    case MeshPrimitive::Plane:
        AddQuad(mesh,
                {{-half.x, 0, -half.z}, {-half.x, 0, half.z}, {half.x, 0, half.z}, {half.x, 0, -half.z}},
                {0, 1, 0});
        break;
    case MeshPrimitive::Sphere:
    case MeshPrimitive::Cylinder:
    case MeshPrimitive::Capsule: {
        // Built round (radius 1/2 across X and Z), then stretched to the size.
        const float radius = 0.5f;
        const float height =
            shape == MeshPrimitive::Capsule ? std::max(size.y / std::min(size.x, size.z), 1.0f) : 1.0f;
        const float halfHeight = height * 0.5f;
        if (shape == MeshPrimitive::Cylinder) {
            BuildRevolved(mesh, segments, 1, [&](float v) {
                return Ring{radius, -halfHeight + v * height, 1, 0};
            });
            BuildDisc(mesh, segments, radius, halfHeight, 1);
            BuildDisc(mesh, segments, radius, -halfHeight, -1);
        } else {
            // A sphere is a capsule without a middle: a half circle of latitude from the
            // bottom pole to the top, split at the equator by the straight part.
            const float straight = height - 2.0f * radius;
            const int rings = segments / 2;
            BuildRevolved(mesh, segments, rings + 1, [&](float v) {
                const int step = static_cast<int>(std::lround(v * static_cast<float>(rings + 1)));
                // Rings 0..rings/2 form the lower cap, the rest the upper; the middle step is the straight
                // part.
                const int lowerRings = rings / 2;
                float lat = 0.0f, offset = 0.0f;
                if (step <= lowerRings) {
                    lat = -Pi / 2 + Pi / 2 * static_cast<float>(step) / static_cast<float>(lowerRings);
                    offset = -straight * 0.5f;
                } else {
                    const int upper = step - lowerRings - 1;
                    const int upperRings = rings - lowerRings;
                    lat = Pi / 2 * static_cast<float>(upper) / static_cast<float>(upperRings);
                    offset = straight * 0.5f;
                }
                const float c = std::cos(lat), s = std::sin(lat);
                return Ring{radius * c, offset + radius * s, c, s};
            });
        }
        // Stretch back to the asked size: X and Z by the diameter, Y so the height fits.
        const Vector3 stretch{size.x, size.y / height, size.z};
        for (MeshVertex& v : mesh.vertices) {
            v.position = Vector3::Scale(v.position, stretch);
            // Normals of a stretched shape scale by the inverse stretch.
            v.normal =
                Vector3{v.normal.x / stretch.x, v.normal.y / stretch.y, v.normal.z / stretch.z}.Normalized();
        }
        break;
    }
    }
    return mesh;
}

} // namespace engine
