/*
 * Checks how particle settings arrive from scene text and what happens when they are wrong. Scene
 * text is parsed, built and entered into a world, after which the tests read the component's
 * fields and the world's log. Two levels of failure are kept apart: an unknown name or a reversed
 * range makes the load itself fail with an error, while a bad value loads, is warned about by
 * object and field, and stops just that system. A table of cases then spoils one setting at a time
 * on a working system and expects one problem for it.
 */
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/particles/ParticleStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace engine::particles_test {
namespace {

using ::testing::HasSubstr;

// Parses, builds and enters in that order, so a failure in either of the first two steps returns
// false with nothing entered into the world. Build fills `roots`, and Enter takes over their
// ownership through the move.
bool LoadText(World& world, const std::string& text, std::string& error) {
    auto scene = SceneFile::FromText(world, text, "level.json", error);
    if (!scene)
        return false;
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!scene->Build(world, roots, error))
        return false;
    SceneFile::Enter(world, std::move(roots));
    return true;
}

// Joins the warnings logged so far, one per line in log order. The log is not cleared, so two
// equal results at different times mean that no warning was added in between.
std::string Warnings(World& world) {
    std::string out;
    for (const auto& line : world.Log().Lines())
        if (line.level == LogLevel::Warning)
            out += line.text + "\n";
    return out;
}

// Loads one system with many fields set and samples them by kind: a range, enum names, an integer
// mask, a nested struct and a list of colour keys.
TEST(ParticleSettingsTest, ASceneFileSetsEveryField) {
    ParticleStage stage;
    // The scene text names the component by its type, so the type is registered before the text is
    // read.
    RegisterParticleTypes(stage.world);
    std::string error;
    ASSERT_TRUE(LoadText(stage.world,
                         R"({"name": "L", "objects": [{"id": "gun", "name": "Gun", "components": [
        {"type": "ParticleSystem", "duration": 0.05, "looping": false, "playOnAwake": false,
         "startLifetime": [0.5, 1], "startSpeed": 80, "startSize": 0.2, "startRotation": [0, 360],
         "startColor": [1, 0.8, 0.3], "gravityModifier": 0.1, "drag": 0.5, "sizeOverLifetime": [1, 0.5],
         "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
         "simulationSpace": "World", "maxParticles": 200, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 1}],
         "shape": {"type": "Cone", "angle": 2, "radius": 0.05},
         "collision": {"enabled": true, "collidesWith": 256, "radius": 0.1},
         "renderMode": "Stretch", "blend": "Additive", "lengthScale": 4, "speedScale": 0.02, "randomSeed": 5}]}]})",
                         error))
        << error;
    auto* gun = stage.world.Find("Gun")->GetComponent<ParticleSystem>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->startLifetime, ParticleRange(0.5f, 1.0f));
    EXPECT_EQ(gun->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(gun->shape.type, ParticleShapeType::Cone);
    EXPECT_EQ(gun->collision.collidesWith, 256);
    EXPECT_EQ(gun->renderMode, BillboardMode::Stretch);
    EXPECT_EQ(gun->blend, BillboardBlend::Additive);
    ASSERT_EQ(gun->colorOverLifetime.size(), 2u);
    EXPECT_EQ(gun->colorOverLifetime[1].color.a, 0.0f);
    // Nothing may play here, as playOnAwake is false in the text. The empty warnings show that the
    // values also pass the checks made while running.
    stage.Frames(2);
    EXPECT_EQ(Warnings(stage.world), "");
    EXPECT_FALSE(gun->IsPlaying());
    gun->Play();
    stage.Frames(1);
    // With rateOverTime at 0, the burst of one at time 0 is the only source of particles.
    EXPECT_EQ(gun->ParticleCount(), 1);
}

// These mistakes are refused by the loader, so LoadText returns false. The error lists the
// accepted shape names in the first case and says which way the range is wrong in the second.
TEST(ParticleSettingsTest, NamesOfShapesAndSpacesAreCheckedByTheLoader) {
    ParticleStage stage;
    RegisterParticleTypes(stage.world);
    std::string error;
    EXPECT_FALSE(LoadText(stage.world, R"({"name": "L", "objects": [{"id": "a", "name": "A", "components": [
        {"type": "ParticleSystem", "shape": {"type": "Cube"}}]}]})",
                          error));
    EXPECT_THAT(error, HasSubstr("one of None, Cone, Sphere, Point"));
    EXPECT_FALSE(LoadText(stage.world, R"({"name": "L", "objects": [{"id": "a", "name": "A", "components": [
        {"type": "ParticleSystem", "startSpeed": [5, 1]}]}]})",
                          error));
    EXPECT_THAT(error, HasSubstr("max below min"));
}

// A level whose broken systems are named and left out while the rest of it runs.
TEST(ParticleSettingsTest, BrokenSystemsAreNamedAtLoadAndTheRestOfTheLevelRuns) {
    ParticleStage stage;
    RegisterParticleTypes(stage.world);
    std::string error;
    // The load succeeds despite the bad values. The first system gives no shape at all and is
    // reported as having none; the second has three faults, each of which gets its own warning.
    ASSERT_TRUE(LoadText(stage.world, R"({"name": "L", "objects": [
        {"id": "shapeless", "name": "Shapeless", "components": [{"type": "ParticleSystem"}]},
        {"id": "backwards", "name": "Backwards", "components": [
            {"type": "ParticleSystem", "shape": {"type": "Point"}, "startLifetime": -1, "rateOverTime": -5,
             "bursts": [{"time": 0, "count": -3}]}]},
        {"id": "fine", "name": "Fine", "components": [
            {"type": "ParticleSystem", "shape": {"type": "Sphere", "radius": 1}, "rateOverTime": 50}]}]})",
                         error))
        << error;
    stage.Frames(1); // the load frame: starts, then the first move
    const std::string warnings = Warnings(stage.world);
    EXPECT_THAT(warnings,
                HasSubstr("ParticleSystem on 'Shapeless' (id \"shapeless\"), field shape: the system "
                          "has no shape"));
    EXPECT_THAT(warnings, HasSubstr("ParticleSystem on 'Backwards' (id \"backwards\"), field startLifetime: "
                                    "must be 0 or more, got -1; the system emits nothing"));
    EXPECT_THAT(warnings, HasSubstr("'Backwards' (id \"backwards\"), field rateOverTime: must be 0 or more"));
    EXPECT_THAT(warnings,
                HasSubstr("'Backwards' (id \"backwards\"), field bursts[0].count: must be 0 or more"));
    EXPECT_THAT(warnings, ::testing::Not(HasSubstr("Fine")));
    // 25 frames at 50 particles a second make about 25 births, well over the 10 asked for below.
    stage.Run(0.5f);
    EXPECT_FALSE(stage.world.Find("Shapeless")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(stage.world.Find("Backwards")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_GT(stage.world.Find("Fine")->GetComponent<ParticleSystem>()->ParticleCount(), 10);
    // Compares the whole warning text, so a repeat of any earlier warning during those 25 frames
    // would show.
    const std::string later = Warnings(stage.world);
    EXPECT_EQ(later, warnings) << "each problem is named once, not every frame";
}

TEST(ParticleSettingsTest, AWorldWithoutTheModulesTheSystemNeedsIsNamedOnce) {
    // A bare World instead of a ParticleStage, so neither the simulation nor physics is there.
    World world;
    auto& lonely = world.CreateObject("Lonely").AddComponent<ParticleSystem>();
    lonely.shape.type = ParticleShapeType::Point;
    world.Frame(Frame);
    world.Frame(Frame);
    EXPECT_TRUE(world.Log().Contains(
        "ParticleSystem on 'Lonely' stands still: the world has no particle simulation"));

    // Now the simulation exists but physics still does not. A system that wants collisions is
    // warned about and goes on playing, unlike one with a bad field, which stops.
    world.AddSystem(std::make_unique<ParticleSimulation>());
    auto& blind = world.CreateObject("Blind").AddComponent<ParticleSystem>();
    blind.shape.type = ParticleShapeType::Point;
    blind.collision.enabled = true;
    world.Frame(Frame);
    world.Frame(Frame);
    EXPECT_TRUE(world.Log().Contains("ParticleSystem on 'Blind': its particles collide with nothing"));
    EXPECT_TRUE(blind.IsPlaying()) << "it still plays";
    int lines = 0;
    for (const auto& line : world.Log().Lines())
        lines += line.text.find("collide with nothing") != std::string::npos ? 1 : 0;
    // Two frames have passed, so a warning given each frame would count 2.
    EXPECT_EQ(lines, 1);
}

// `spoil` breaks one setting of a system that had no problems, and `field` is the path the message
// must start with, including the index for list entries such as bursts[0].count.
struct ProblemCase {
    const char* name;
    std::function<void(ParticleSystem&)> spoil;
    const char* field;
};

class ParticleProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ParticleProblemTest, IsNamedAndStopsTheSystem) {
    const ProblemCase& c = GetParam();
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    // Gives the healthy system something to emit, about five particles in the half second below,
    // so that not playing is due to the spoilt field.
    system.rateOverTime = 10.0f;
    ASSERT_TRUE(system.Problems().empty());
    c.spoil(system);
    const auto problems = system.Problems();
    // Exactly one problem is expected, so a new case must break one rule and no second one along
    // with it.
    ASSERT_EQ(problems.size(), 1u);
    // rfind with start position 0 can match only at the beginning, which makes this a starts-with
    // test.
    EXPECT_EQ(problems[0].rfind(std::string(c.field) + ": ", 0), 0u) << problems[0];
    stage.Run(0.5f);
    EXPECT_FALSE(system.IsPlaying());
    // A direct Emit is refused as well, so a broken system gets no particles by this way either.
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_THAT(Warnings(stage.world), HasSubstr(std::string("field ") + c.field + ":"));
}

// Ordered comparisons with NaN are false, so a check such as `value < 0` would let it through; the
// NaN cases cover that. At namespace scope the lambdas below can use it without a capture.
const float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Problems, ParticleProblemTest,
    ::testing::Values(
        ProblemCase{"NoShape", [](ParticleSystem& s) { s.shape.type = ParticleShapeType::None; }, "shape"},
        ProblemCase{"NegativeLifetime",
                    [](ParticleSystem& s) {
                        // Only the lower end is negative; a valid upper end does not save the
                        // range.
                        s.startLifetime = {-1.0f, 2.0f};
                    },
                    "startLifetime"},
        ProblemCase{"NaNSpeed", [](ParticleSystem& s) { s.startSpeed = NaN; }, "startSpeed"},
        ProblemCase{"NegativeSize", [](ParticleSystem& s) { s.startSize = -0.1f; }, "startSize"},
        ProblemCase{"NegativeRate", [](ParticleSystem& s) { s.rateOverTime = -1.0f; }, "rateOverTime"},
        ProblemCase{"NaNRate", [](ParticleSystem& s) { s.rateOverTime = NaN; }, "rateOverTime"},
        ProblemCase{"ZeroDuration", [](ParticleSystem& s) { s.duration = 0.0f; }, "duration"},
        ProblemCase{"NaNGravity", [](ParticleSystem& s) { s.gravityModifier = NaN; }, "gravityModifier"},
        ProblemCase{"NegativeDrag", [](ParticleSystem& s) { s.drag = -1.0f; }, "drag"},
        ProblemCase{"TooManyParticles", [](ParticleSystem& s) { s.maxParticles = 1000000; }, "maxParticles"},
        ProblemCase{"NegativeBurst",
                    [](ParticleSystem& s) {
                        // Burst values are time, count, cycles and interval; here the count is
                        // negative.
                        s.bursts = {{0.0f, -2, 1, 0.01f}};
                    },
                    "bursts[0].count"},
        ProblemCase{"RepeatWithoutInterval",
                    [](ParticleSystem& s) {
                        // Three cycles with an interval of 0 leave no spacing between the repeats.
                        // The cases with one cycle need no such spacing.
                        s.bursts = {{0.0f, 2, 3, 0.0f}};
                    },
                    "bursts[0].interval"},
        ProblemCase{"WideCone", [](ParticleSystem& s) { s.shape.angle = 120.0f; }, "shape.angle"},
        ProblemCase{"NegativeRadius", [](ParticleSystem& s) { s.shape.radius = -1.0f; }, "shape.radius"},
        ProblemCase{"BounceAboveOne", [](ParticleSystem& s) { s.collision.bounce = 2.0f; },
                    "collision.bounce"},
        ProblemCase{"ColoursOutOfOrder",
                    [](ParticleSystem& s) {
                        // Key times must not go backwards. 0.2 after 0.5 is blamed on the second
                        // key, hence index 1.
                        s.colorOverLifetime = {{0.5f, Color::White()}, {0.2f, Color::Red()}};
                    },
                    "colorOverLifetime[1].time"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace engine::particles_test
