/*
 * Checks where each shape places its births and which way it sends them. Every case emits one
 * large batch from a moved and turned system, then measures the distance from the centre and the
 * angle from forward over the whole batch. Upper limits catch births outside the shape, and lower
 * limits on the extremes catch a shape that uses only part of its volume or spread.
 */
#include "tests/engine/particles/ParticleStage.h"

#include <gtest/gtest.h>

namespace engine::particles_test {
namespace {

struct ShapeCase {
    const char* name;
    ParticleShape shape;
    float nearestFromCentre;  // the births must reach at least this close, and
    float farthestFromCentre; // no farther than this, world units
    float widestAngle;        // degrees from the system's forward the directions reach up to
};

class ParticleShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The system stands at (3, 1, 2) facing +X, so the shape must follow its transform.
TEST_P(ParticleShapeTest, EmitsWithinItsVolumeAndSpread) {
    const ShapeCase& c = GetParam();
    ParticleStage stage;
    ParticleSystem& system = stage.System("Emitter", {3, 1, 2});
    system.GetTransform().LookAt({10, 1, 2});
    // In World space positions and velocities can be compared directly with the world centre and
    // forward.
    system.simulationSpace = ParticleSimulationSpace::World;
    system.shape = c.shape;
    system.startSpeed = 1.0f;
    // No frame is run after this, so the positions read below are the birthplaces.
    system.Emit(400);
    ASSERT_EQ(system.ParticleCount(), 400);
    const Vector3 centre{3, 1, 2};
    const Vector3 forward = Vector3::Right();
    float nearest = 1e9f, farthest = 0, widest = 0;
    for (const Particle& p : system.Particles()) {
        const Vector3 offset = p.position - centre;
        nearest = std::min(nearest, offset.Magnitude());
        farthest = std::max(farthest, offset.Magnitude());
        widest = std::max(widest, Vector3::Angle(p.velocity, forward));
        EXPECT_NEAR(p.velocity.Magnitude(), 1.0f, 1e-4f);
        switch (c.shape.type) {
        case ParticleShapeType::Cone:
            EXPECT_NEAR(offset.x, 0.0f, 1e-4f) << "born on the disc across the forward axis";
            // A birth at the centre has no outward direction to compare with, so it is skipped.
            if (offset.Magnitude() > 1e-3f) {
                EXPECT_GE(Vector3::Dot(offset, p.velocity), -1e-4f) << "leaning outwards";
            }
            break;
        case ParticleShapeType::Sphere:
            if (offset.Magnitude() > 1e-3f) {
                EXPECT_NEAR(Vector3::Angle(offset, p.velocity), 0.0f, 0.05f) << "away from the centre";
            }
            break;
        default:
            break;
        }
    }
    EXPECT_LE(nearest, c.nearestFromCentre + 1e-4f);
    EXPECT_GE(nearest, 0.0f);
    EXPECT_LE(farthest, c.farthestFromCentre + 1e-4f);
    // The extremes come from 400 random births, so they need only come near the limit: 0.9 * 3 =
    // 2.7 for the ball, and 0.85 * 20 = 17 degrees for the wider cones below. The fixed seed keeps
    // the draw the same.
    EXPECT_GE(farthest, c.farthestFromCentre * 0.9f) << "the whole volume is used";
    EXPECT_LE(widest, c.widestAngle + 0.01f);
    EXPECT_GE(widest, c.widestAngle * 0.85f) << "the whole spread is used";
}

// Shape values are type, angle, radius and how much of the radius is filled: 1 reaches inwards, 0
// keeps births on the rim or shell. The point expects no offset or spread despite its angle and
// radius, and spheres expect 180 degrees whatever their angle.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ParticleShapeTest,
    ::testing::Values(
        ShapeCase{"Point", {ParticleShapeType::Point, 25.0f, 1.0f, 1.0f}, 0.0f, 0.0f, 0.0f},
        ShapeCase{"ConeFromItsTip", {ParticleShapeType::Cone, 30.0f, 0.0f, 1.0f}, 0.0f, 0.0f, 30.0f},
        ShapeCase{"ConeFromADisc", {ParticleShapeType::Cone, 20.0f, 2.0f, 1.0f}, 0.3f, 2.0f, 20.0f},
        ShapeCase{"ConeFromItsRim", {ParticleShapeType::Cone, 20.0f, 2.0f, 0.0f}, 2.0f, 2.0f, 20.0f},
        ShapeCase{"Ball", {ParticleShapeType::Sphere, 25.0f, 3.0f, 1.0f}, 1.0f, 3.0f, 180.0f},
        ShapeCase{"Shell", {ParticleShapeType::Sphere, 25.0f, 3.0f, 0.0f}, 3.0f, 3.0f, 180.0f},
        ShapeCase{"BallFromItsCentre", {ParticleShapeType::Sphere, 25.0f, 0.0f, 1.0f}, 0.0f, 0.0f, 180.0f}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace engine::particles_test
