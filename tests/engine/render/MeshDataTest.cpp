/*
 * Builds each primitive mesh and checks its geometry by walking the vertices and index triples.
 * The main test measures the bounding box from the vertices, then compares each triangle's winding
 * with its vertex normals. The other two cover a stretched capsule and sizes or segment counts too
 * small to build from.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct ShapeCase {
    MeshPrimitive shape;
    Vector3 size;
    Vector3 expectedHalfExtent; // the bounding box the shape fills
};

// Every primitive: valid indices, unit normals, triangles wound outwards (clockwise on
// screen, which the renderer culls by), and the asked size filled exactly.
TEST(MeshData, BuildsEveryShapeAtItsSizeWithOutwardTriangles) {
    const std::vector<ShapeCase> cases = {
        {MeshPrimitive::Box, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
        {MeshPrimitive::Box, {2, 1, 4}, {1, 0.5f, 2}},
        {MeshPrimitive::Sphere, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
        {MeshPrimitive::Cylinder, {1, 2, 1}, {0.5f, 1, 0.5f}},
        {MeshPrimitive::Capsule, {1, 2, 1}, {0.5f, 1, 0.5f}},
        {MeshPrimitive::Capsule, {0.5f, 3, 0.5f}, {0.25f, 1.5f, 0.25f}},
        {MeshPrimitive::Plane, {10, 1, 4}, {5, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FieldCodec<MeshPrimitive>::Get(c.shape)) + " " + std::to_string(c.size.y));
        const MeshData mesh = MeshData::Build(c.shape, c.size);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both corners.
        Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
                   std::min(low.z, v.position.z)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                    std::max(high.z, v.position.z)};
        }
        EXPECT_NEAR(high.x, c.expectedHalfExtent.x, 1e-4f);
        EXPECT_NEAR(high.y, c.expectedHalfExtent.y, 1e-4f);
        EXPECT_NEAR(high.z, c.expectedHalfExtent.z, 1e-4f);
        EXPECT_NEAR(low.x, -c.expectedHalfExtent.x, 1e-4f);
        // A plane lies flat at y = 0, whatever height was asked for; the other shapes are centred
        // on the origin.
        EXPECT_NEAR(low.y, c.shape == MeshPrimitive::Plane ? 0.0f : -c.expectedHalfExtent.y, 1e-4f);

        // Wrong triangles are counted and reported once per shape. checked makes sure the sliver
        // test didn't skip them all.
        int wrong = 0, checked = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            // Stops the test on a bad index before the lines below use it to read a vertex.
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(mesh.indices[i + static_cast<std::size_t>(k)], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
            // For a triangle wound outwards this cross product points out of the shape, to the
            // same side as its normals, so their dot product is positive. Swapping two indices
            // would reverse it.
            const Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
            if (face.Magnitude() < 1e-7f)
                continue; // the poles' and a sphere's equator seam's slivers
            ++checked;
            const Vector3 normal = (a.normal + b.normal + d.normal).Normalized();
            if (Vector3::Dot(face, normal) <= 0.0f)
                ++wrong;
        }
        EXPECT_GT(checked, 0);
        EXPECT_EQ(wrong, 0) << "triangles facing inwards";
    }
}

TEST(MeshData, CapsuleEndsStayRoundWhenItIsStretched) {
    // Radius 0.5 ends on a 3-high capsule: the widest ring starts 0.5 below the top.
    const MeshData mesh = MeshData::Build(MeshPrimitive::Capsule, {1, 3, 1});
    // Finds the full-width vertex nearest the middle. Half the height less the radius is 1.5 - 0.5
    // = 1. Scaling a 2-high capsule by 1.5 would put it at 0.75 and flatten the ends' roundness.
    float lowestFullWidth = 1e9f;
    for (const MeshVertex& v : mesh.vertices)
        if (std::abs(std::hypot(v.position.x, v.position.z) - 0.5f) < 1e-4f)
            lowestFullWidth = std::min(lowestFullWidth, std::abs(v.position.y));
    EXPECT_NEAR(lowestFullWidth, 1.0f, 1e-3f) << "the straight part runs from -1 to 1";
}

TEST(MeshData, RefusesDegenerateSizesAndSegmentCounts) {
    // Zero and negative sizes must still give at least 0.001 of width, which is 0.0005 to each
    // side; 1e-6 allows for rounding.
    const MeshData flat = MeshData::Build(MeshPrimitive::Box, {0, -1, 1});
    for (const MeshVertex& v : flat.vertices) {
        EXPECT_GE(std::abs(v.position.x), 0.0005f - 1e-6f);
        EXPECT_GE(std::abs(v.position.y), 0.0005f - 1e-6f);
    }
    // One segment can't enclose a volume, so it must yield as many vertices as 8.
    EXPECT_EQ(MeshData::Build(MeshPrimitive::Sphere, {1, 1, 1}, 1).vertices.size(),
              MeshData::Build(MeshPrimitive::Sphere, {1, 1, 1}, 8).vertices.size());
}

} // namespace
} // namespace engine
