/*
 * Runs a World through frames of chosen lengths and checks what its game time reports. A Clock
 * component notes the time that each callback sees, and the tests compare its lists with
 * worked-out values or read the World's own time after the last frame. Within a frame the physics
 * steps come first, then Update, then LateUpdate, and Clock's step count relies on that order.
 * Steps see their own physics time on a 0.02 s grid, while the later callbacks share the frame's
 * time.
 */
#include "tests/engine/core/Stage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

using testkit::Cue;
using testkit::Stage;

// Records what game time looks like from each callback.
class Clock : public Component {
public:
    static constexpr const char* TypeName = "Clock";

    // Time() gives the physics step's own time here, so five steps in one frame note five
    // different times.
    void FixedUpdate() override {
        ++steps;
        stepTimes.push_back(Time().time);
        EXPECT_FLOAT_EQ(Time().deltaTime, GameTime::FixedDeltaTime);
        EXPECT_TRUE(Time().inFixedStep);
    }
    // Moves the steps counted since the last Update into the list and starts again from zero. This
    // is a per-frame count only because a frame's steps have all run before its Update; a frame
    // without steps adds a 0.
    void Update() override {
        EXPECT_FALSE(Time().inFixedStep);
        stepsPerFrame.push_back(steps);
        steps = 0;
        updateTimes.push_back(Time().time);
        deltas.push_back(Time().deltaTime);
    }
    void LateUpdate() override { lateTimes.push_back(Time().time); }

    int steps = 0;
    std::vector<int> stepsPerFrame;
    std::vector<double> stepTimes, updateTimes, lateTimes;
    std::vector<float> deltas;
};

struct StepCase {
    const char* name;
    float delta;     // real seconds per frame
    float timeScale; // set before the first frame
    // Expected steps of each frame; its length is also the number of frames the test runs.
    std::vector<int> stepsPerFrame;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, WholeElapsedStepsRunAtTheStartOfEachFrame) {
    const StepCase& c = GetParam();
    World world;
    world.SetTimeScale(c.timeScale);
    Clock& clock = world.CreateObject("clock").AddComponent<Clock>();
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i)
        world.Frame(c.delta);
    EXPECT_EQ(clock.stepsPerFrame, c.stepsPerFrame);
}

// Steps are 0.02 s long and the remainder carries over. At 1/60 s the first frame holds 0.0167,
// too little for a step; the second reaches 0.0333 and runs one; the seventh reaches 0.1167, still
// five whole steps in total, so it runs none. At half speed 0.1 s counts as 0.05: two steps with
// 0.01 left over, then three. The case names end up in the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rates, FixedStepTest,
    ::testing::Values(StepCase{"At60Fps", 1.0f / 60.0f, 1.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
                      StepCase{"At30Fps", 1.0f / 30.0f, 1.0f, {1, 2, 2, 1, 2, 2}},
                      StepCase{"At10Fps", 0.1f, 1.0f, {5, 5, 5, 5}},
                      StepCase{"At10FpsHalfSpeed", 0.1f, 0.5f, {2, 3, 2, 3}},
                      StepCase{"CappedFrames", 1.0f, 1.0f, {16, 16, 16, 16}},
                      StepCase{"TimeScaleZero", 0.1f, 0.0f, {0, 0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TimeTest, PhysicsStepsSeePhysicsTimeOnTheStepGrid) {
    World world;
    Clock& clock = world.CreateObject("clock").AddComponent<Clock>();
    world.Frame(0.1f);
    ASSERT_EQ(clock.stepTimes.size(), 5u);
    // The first step already sees 0.02, not 0, hence i + 1.
    for (std::size_t i = 0; i < clock.stepTimes.size(); ++i)
        EXPECT_NEAR(clock.stepTimes[i], 0.02 * static_cast<double>(i + 1), 1e-6);
    EXPECT_NEAR(clock.updateTimes.at(0), 0.1, 1e-6);
}

// A frame over the cap drops the backlog it cannot catch up, in whole steps.
TEST(TimeTest, CappedFramesKeepPhysicsTimeOnTheStepGrid) {
    World world;
    Clock& clock = world.CreateObject("clock").AddComponent<Clock>();
    for (int i = 0; i < 4; ++i)
        world.Frame(1.0f);
    // With no steps noted, the loop below would check nothing and pass.
    ASSERT_FALSE(clock.stepTimes.empty());
    for (double t : clock.stepTimes) {
        const double steps = t / static_cast<double>(GameTime::FixedDeltaTime);
        EXPECT_NEAR(steps, std::round(steps), 1e-4) << "physics time " << t;
    }
    for (std::size_t i = 0; i < clock.deltas.size(); ++i) {
        EXPECT_FLOAT_EQ(clock.deltas[i], GameTime::MaximumDeltaTime);
        EXPECT_NEAR(clock.updateTimes[i],
                    static_cast<double>(GameTime::MaximumDeltaTime) * static_cast<double>(i + 1), 1e-5);
    }
}

TEST(TimeTest, FrameTimeIsCappedAndNeverNegative) {
    World world;
    world.Frame(5.0f);
    EXPECT_FLOAT_EQ(world.Time().deltaTime, GameTime::MaximumDeltaTime);
    EXPECT_FLOAT_EQ(world.Time().unscaledDeltaTime, GameTime::MaximumDeltaTime);
    // A negative length counts as zero: time stays where the capped 5 s frame left it, yet the
    // frame is still counted.
    world.Frame(-1.0f);
    EXPECT_EQ(world.Time().deltaTime, 0.0f);
    EXPECT_NEAR(world.Time().time, static_cast<double>(GameTime::MaximumDeltaTime), 1e-9);
    EXPECT_EQ(world.Time().frameCount, 2);
}

TEST(TimeTest, AtTimeScaleZeroTimeStandsStillButFramesGoOn) {
    World world;
    Clock& clock = world.CreateObject("clock").AddComponent<Clock>();
    world.Frame(0.1f);
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(clock.stepsPerFrame, (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(clock.deltas, (std::vector<float>{0.1f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(clock.updateTimes[3], clock.updateTimes[0]);
    // Unscaled time ignores the scale: four frames of 0.1 s, three of them at scale zero.
    EXPECT_NEAR(world.Time().unscaledTime, 0.4, 1e-6);
    EXPECT_FLOAT_EQ(world.Time().unscaledDeltaTime, 0.1f);
    EXPECT_EQ(world.Time().frameCount, 4);
}

TEST(TimeTest, ScaleChangeAppliesFromTheNextFrame) {
    Stage s;
    Clock& clock = s.world.CreateObject("clock").AddComponent<Clock>();
    // A value the scale never has here, so the check below fails if the callback did not run.
    float scaleSeenAfterSetting = -1.0f;
    s.Director().onUpdate = [&](Cue& cue) {
        if (cue.OnFrame(2)) {
            cue.GetWorld().SetTimeScale(0.5f);
            scaleSeenAfterSetting = cue.Time().timeScale;
        }
    };
    s.Frames(3, 0.1f);
    EXPECT_EQ(clock.deltas, (std::vector<float>{0.1f, 0.1f, 0.05f}));
    // The frame that sets the scale goes on with the old one, even for the code that set it. The
    // third frame is the first to get 0.1 * 0.5 = 0.05.
    EXPECT_EQ(scaleSeenAfterSetting, 1.0f);
    EXPECT_EQ(s.world.Time().timeScale, 0.5f);
}

TEST(TimeTest, NegativeScaleIsRefusedWithAMessage) {
    World world;
    // Differs from the starting scale of 1, so a kept value can be told from a reset one.
    world.SetTimeScale(0.25f);
    world.SetTimeScale(-1.0f);
    world.Frame(0.1f);
    EXPECT_EQ(world.Time().timeScale, 0.25f);
    EXPECT_TRUE(world.Log().Contains("time scale -1"));
}

// Every callback of one frame sees the same `time`, so `time > next` fires once a frame.
TEST(TimeTest, TimeIsTheSameAllFrameLong) {
    World world;
    Clock& clock = world.CreateObject("clock").AddComponent<Clock>();
    std::vector<double> callTimes, routineTimes;
    clock.InvokeRepeating(
        "tick", [&] { callTimes.push_back(world.Time().time); }, 0.0f, 0.05f);
    struct Sampler {
        // The references are parameters, so the coroutine's frame holds them; a lambda's captures
        // would stay in the lambda object. The wait comes before the first sample, so starting the
        // routine notes nothing.
        static Routine Run(World& w, std::vector<double>& out) {
            for (;;) {
                co_await NextFrame();
                out.push_back(w.Time().time);
            }
        }
    };
    clock.StartCoroutine(Sampler::Run(world, routineTimes));
    for (int i = 0; i < 3; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(clock.stepTimes.size(), 15u);
    ASSERT_EQ(clock.updateTimes.size(), 3u);
    EXPECT_EQ(clock.lateTimes, clock.updateTimes);
    EXPECT_EQ(routineTimes, clock.updateTimes);
    EXPECT_EQ(callTimes, clock.updateTimes);
}

} // namespace
} // namespace engine
