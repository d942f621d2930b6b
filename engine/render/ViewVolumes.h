#pragma once

#include "engine/core/Vector3.h"

#include <array>
#include <vector>

namespace engine {

class World;

// What the cameras can show this frame: the view volume of every active, enabled camera
// (where its picture is drawn from, its shake included, with the aspect of the screen or of
// its render texture) and the ways the shadow-casting lights throw shadows. Work that only
// shows in pictures (posing an animated model) can be skipped for objects no view holds.
// Every fact comes from the scene and the screen size, never from the drawing device, so a
// headless run decides as a windowed one.
class ViewVolumes {
public:
    // Takes the views and lights of the world's RenderSystem as they stand now. Without a
    // RenderSystem nothing is known and Sees answers true.
    void Gather(const World& world);
    bool Known() const { return known_; }
    // Whether a sphere (world centre, radius in world units) or its shadow may show in a view.
    // Conservative: near the corners of a view it may answer true for a sphere just outside.
    bool Sees(const Vector3& centre, float radius) const;

private:
    struct Plane {
        Vector3 normal; // unit, pointing into the volume
        float offset = 0.0f;
        float Distance(const Vector3& p) const { return Vector3::Dot(normal, p) + offset; }
    };
    using Volume = std::array<Plane, 6>;
    // A sphere swept from `a` to `b` lies wholly outside `volume`.
    static bool Outside(const Volume& volume, const Vector3& a, const Vector3& b, float radius);

    bool known_ = false;
    std::vector<Volume> volumes_;
    std::vector<Vector3> shadowDirections_; // unit, the way the light travels
};

} // namespace engine
