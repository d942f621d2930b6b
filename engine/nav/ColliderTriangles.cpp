/*
 * Turns a collider's shape into world-space triangles and appends them to a NavGeometry.
 * AppendColliderTriangles reads the transform once into a Pose and hands it to the helper for the
 * shape's kind. Each helper scales its points in local space, lets Pose::World rotate and move
 * them, and adds the vertices before the triangles that index them. Boxes, spheres and capsules
 * get their winding from AddOutward, while meshes keep the winding of their own index list.
 */
#include "engine/nav/internal/ColliderTriangles.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::nav_detail {

namespace {

// Segments around and half-rings from pole to equator of a sphere or capsule cap.
constexpr int Around = 12;
constexpr int HalfRings = 3;

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    // Leaves scale out, so callers must pass points that are already scaled.
    Vector3 World(Vector3 local) const { return position + rotation * local; }
};

// Adds a triangle of a convex solid facing away from its centre.
void AddOutward(NavGeometry& out, int a, int b, int c, Vector3 centre) {
    const Vector3 va = out.Vertex(a);
    const Vector3 normal = Vector3::Cross(out.Vertex(b) - va, out.Vertex(c) - va);
    const Vector3 mid = (va + out.Vertex(b) + out.Vertex(c)) / 3.0f;
    // Swapping two corners reverses the cross product, so a normal pointing towards the centre is
    // turned round by the other order. This needs a convex solid with its centre inside; callers
    // can then list corners in either direction.
    if (Vector3::Dot(normal, mid - centre) >= 0.0f)
        out.AddTriangle(a, b, c);
    else
        out.AddTriangle(a, c, b);
}

void AppendBox(const ColliderShape& shape, const Pose& pose, NavGeometry& out) {
    // Sizes take the scale without its sign, the centre takes it with the sign. With scale.x = -2,
    // size.x = 1 and center.x = 0.5, the half extent is 1 and the centre lies at -1.
    const Vector3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    const Vector3 centre = Vector3::Scale(shape.center, pose.scale);
    const Vector3 half = Vector3::Scale(shape.size, s) * 0.5f;
    const int first = out.VertexCount();
    // The bits of i pick the sides: i = 5 (1 + 4) is the corner at +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z};
        out.AddVertex(pose.World(centre + corner));
    }
    const Vector3 worldCentre = pose.World(centre);
    // Two triangles per face, corners by bit index (x = 1, y = 2, z = 4).
    static constexpr int Faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Each row walks round the edge of its face, so the diagonal from f[0] to f[2] splits it into
    // two triangles that don't overlap.
    for (const auto& f : Faces) {
        AddOutward(out, first + f[0], first + f[1], first + f[2], worldCentre);
        AddOutward(out, first + f[0], first + f[2], first + f[3], worldCentre);
    }
}

// A sphere (between = 0) or a capsule: two caps of `radius` whose centres lie `between`
// apart along `axis`.
void AppendRounded(Vector3 centre, float radius, float between, int axis, const Pose& pose,
                   NavGeometry& out) {
    auto local = [axis](float along, float u, float v) {
        // along the axis, then the two axes across it
        if (axis == 0)
            return Vector3{along, u, v};
        if (axis == 2)
            return Vector3{u, v, along};
        // Any axis other than 0 or 2 is treated as y.
        return Vector3{u, along, v};
    };
    const float pi = std::numbers::pi_v<float>;
    const int rings = HalfRings * 2; // pole to pole, the equator doubled for a capsule
    std::vector<int> ringStart;
    const int top = out.AddVertex(pose.World(centre + local(between * 0.5f + radius, 0, 0)));
    for (int r = 1; r < rings + 1; ++r) {
        // Rings 1..HalfRings on the upper cap (the last at its equator), then the lower cap
        // from its equator down.
        const bool upper = r <= HalfRings;
        // For r = 1 to 6 this gives k = 1, 2, 3, 3, 4, 5, hence polar angles of 30, 60, 90, 90,
        // 120 and 150 degrees. The two equator rings lie `between` apart and bound the capsule's
        // straight side; on a sphere they coincide.
        const int k = upper ? r : r - 1;
        const float polar = pi * static_cast<float>(k) / static_cast<float>(rings);
        const float along = std::cos(polar) * radius + (upper ? between * 0.5f : -between * 0.5f);
        const float across = std::sin(polar) * radius;
        ringStart.push_back(out.VertexCount());
        for (int a = 0; a < Around; ++a) {
            const float angle = 2.0f * pi * static_cast<float>(a) / static_cast<float>(Around);
            out.AddVertex(
                pose.World(centre + local(along, across * std::cos(angle), across * std::sin(angle))));
        }
    }
    const int bottom = out.AddVertex(pose.World(centre + local(-between * 0.5f - radius, 0, 0)));
    const Vector3 worldCentre = pose.World(centre);
    auto at = [&](std::size_t ring, int a) {
        // The modulo closes the ring: a + 1 = 12 wraps to vertex 0, so no seam vertices are
        // needed.
        return ringStart[ring] + (a % Around);
    };
    for (int a = 0; a < Around; ++a) {
        AddOutward(out, top, at(0, a), at(0, a + 1), worldCentre);
        AddOutward(out, bottom, at(ringStart.size() - 1, a), at(ringStart.size() - 1, a + 1), worldCentre);
    }
    for (std::size_t r = 0; r + 1 < ringStart.size(); ++r) {
        for (int a = 0; a < Around; ++a) {
            AddOutward(out, at(r, a), at(r + 1, a), at(r + 1, a + 1), worldCentre);
            AddOutward(out, at(r, a), at(r + 1, a + 1), at(r, a + 1), worldCentre);
        }
    }
}

void AppendMesh(const ColliderShape& shape, const Pose& pose, NavGeometry& out) {
    if (!shape.vertices || !shape.triangles)
        return;
    const auto& vertices = *shape.vertices;
    const auto& triangles = *shape.triangles;
    // Checked before anything is added, so a refused mesh leaves the geometry untouched.
    if (triangles.size() % 3 != 0)
        return;
    const int first = out.VertexCount();
    // Vertices no triangle uses are added too, which keeps mesh index a at first + a.
    for (const Vector3& v : vertices)
        out.AddVertex(pose.World(Vector3::Scale(v, pose.scale)));
    const int count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i];
        const int b = triangles[i + 1];
        const int c = triangles[i + 2];
        // The physics world refuses such a mesh too; a bad index only loses its triangle here.
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count)
            continue;
        out.AddTriangle(first + a, first + b, first + c);
    }
}

} // namespace

void AppendColliderTriangles(const Collider& collider, NavGeometry& out) {
    const Transform& transform = collider.GetTransform();
    const Pose pose{transform.Position(), transform.Rotation(), transform.LossyScale()};
    const ColliderShape shape = collider.Shape();
    const Vector3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    switch (shape.kind) {
    case ColliderShape::Kind::Box:
        AppendBox(shape, pose, out);
        return;
    case ColliderShape::Kind::Sphere: {
        // A sphere stays round under uneven scale by following the largest axis: radius 0.5 with
        // scale (1, -3, 2) becomes 1.5.
        const float radius = shape.radius * std::max({s.x, s.y, s.z});
        if (radius > 0.0f)
            AppendRounded(Vector3::Scale(shape.center, pose.scale), radius, 0.0f, 1, pose, out);
        return;
    }
    case ColliderShape::Kind::Capsule: {
        const ColliderShape::ScaledCapsule c = shape.Capsule(s);
        // A radius of zero, or one that is not a number, adds nothing.
        if (c.radius > 0.0f)
            AppendRounded(Vector3::Scale(shape.center, pose.scale), c.radius, c.between, c.axis, pose, out);
        return;
    }
    case ColliderShape::Kind::Mesh:
        AppendMesh(shape, pose, out);
        return;
    }
}

} // namespace engine::nav_detail
