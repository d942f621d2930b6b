/*
 * Feeds key, mouse and touch events into an Input and checks what can be read back. Queued events
 * take effect when OnInput runs, either called directly as one frame's poll or through
 * World::Frame once the Input is a system of the world. State such as a held key lasts from poll
 * to poll, while presses, releases and mouse movement last for one. The last test also covers
 * physics steps, which get their own view of the touches, gathered since the step before.
 */
#include "engine/input/Input.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using engine::Input;
using engine::TouchPhase;

TEST(Input, KeyDownAndUpLastOneFrame) {
    engine::World world;
    Input input;
    input.QueueKey("Escape", true);
    input.OnInput(world);
    // Key names match whatever their case: queued as "Escape", read as "escape" and "ESCAPE".
    EXPECT_TRUE(input.GetKey("escape"));
    EXPECT_TRUE(input.GetKeyDown("ESCAPE"));
    // A poll with nothing queued ends the press but keeps the key held.
    input.OnInput(world);
    EXPECT_TRUE(input.GetKey("escape"));
    EXPECT_FALSE(input.GetKeyDown("escape"));
    input.QueueKey("escape", false);
    input.OnInput(world);
    EXPECT_FALSE(input.GetKey("escape"));
    EXPECT_TRUE(input.GetKeyUp("escape"));
    input.OnInput(world);
    EXPECT_FALSE(input.GetKeyUp("escape"));
}

TEST(Input, RepeatedDownWhileHeldIsNotANewPress) {
    engine::World world;
    Input input;
    input.QueueKey("w", true);
    input.OnInput(world);
    // Key repeat arrives as further downs without an up between them; only the change from up to
    // down counts as a press.
    input.QueueKey("w", true);
    input.OnInput(world);
    EXPECT_FALSE(input.GetKeyDown("w"));
}

TEST(Input, MouseAxesLastOneFrame) {
    engine::World world;
    Input input;
    input.mouseSensitivity = 0.5f;
    input.QueueMouseMove({4.0f, -2.0f});
    input.OnInput(world);
    // Movement times sensitivity: 4 * 0.5 = 2 and -2 * 0.5 = -1. A name that is not a known axis
    // reads as 0.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Other"), 0.0f);
    input.OnInput(world);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST(Input, TouchGoesThroughItsPhases) {
    engine::World world;
    Input input;
    input.QueueTouch(3, TouchPhase::Began, {100, 50});
    input.OnInput(world);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Touches are read by their place in the list, so the finger with id 3 is found at index 0.
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);

    input.OnInput(world);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    input.QueueTouch(3, TouchPhase::Moved, {130, 40});
    input.OnInput(world);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // Movement since the position before: 130 - 100 = 30 and 40 - 50 = -10.
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 30.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.y, -10.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 130.0f);

    input.QueueTouch(3, TouchPhase::Ended, {130, 40});
    input.OnInput(world);
    // An ended touch stays readable for one poll so that callers can see it end; the next poll
    // removes it.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.OnInput(world);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, MoveOfAnUnknownFingerIsIgnored) {
    engine::World world;
    Input input;
    // Only Began adds a touch, so a move without one leaves the list empty.
    input.QueueTouch(1, TouchPhase::Moved, {1, 1});
    input.OnInput(world);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, PlatformNames) {
    struct Case {
        const char* text;
        bool ok;
        engine::PlatformKind kind;
    };
    const Case cases[] = {{"android", true, engine::PlatformKind::Android},
                          {"Desktop", true, engine::PlatformKind::Desktop},
                          {"ios", true, engine::PlatformKind::IOS},
                          {"other", true, engine::PlatformKind::Other},
                          {"windows phone", false, engine::PlatformKind::Desktop}};
    for (const auto& c : cases) {
        engine::PlatformKind kind = engine::PlatformKind::Desktop;
        EXPECT_EQ(engine::ParsePlatformKind(c.text, kind), c.ok) << c.text;
        // For a refused name only the return value is checked; the kind in that row is a filler.
        if (c.ok) {
            EXPECT_EQ(kind, c.kind) << c.text;
        }
    }
}

// Notes what each physics step reads of the touches: (finger, phase, movement x).
class StepReader : public engine::Component {
public:
    static constexpr const char* TypeName = "StepReader";
    void FixedUpdate() override {
        // A copy, so that each step's entry keeps what that step saw when the touches change
        // later.
        std::vector<engine::Touch> seen(input->Touches().begin(), input->Touches().end());
        steps.push_back(seen);
    }
    // Has to be set before the first physics step, because FixedUpdate reads through it without a
    // check.
    const Input* input = nullptr;
    std::vector<std::vector<engine::Touch>> steps;
};

// A frame with no physics step (60 Hz frames, 50 Hz steps) loses nothing: the next step
// reads the finger that began, moved and ended meanwhile, once; the frame's own view is
// unchanged.
TEST(Input, PhysicsStepsReadEveryTouchPhaseSinceTheLastStep) {
    engine::World world;
    Input& input = world.AddSystem(std::make_unique<Input>());
    StepReader& reader = world.CreateObject("Reader").AddComponent<StepReader>();
    reader.input = &input;
    // Uses up exactly one 0.02 s step, so the two 0.01 s frames below add up to the next one. What
    // this step read is then dropped.
    world.Frame(0.02f); // one step
    reader.steps.clear();

    input.QueueTouch(1, TouchPhase::Began, {100, 100});
    world.Frame(0.01f); // no step
    ASSERT_TRUE(reader.steps.empty());
    input.QueueTouch(1, TouchPhase::Moved, {110, 100});
    input.QueueTouch(1, TouchPhase::Ended, {115, 100});
    input.QueueTouch(2, TouchPhase::Began, {300, 300});
    world.Frame(0.01f); // one step
    ASSERT_EQ(reader.steps.size(), 1u);
    const auto& seen = reader.steps[0];
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].fingerId, 1);
    EXPECT_EQ(seen[0].phase, TouchPhase::Ended);
    // The whole way since the finger came down at 100, over both frames: 115 - 100 = 15. Its three
    // phases reach the step as one touch with the latest phase.
    EXPECT_FLOAT_EQ(seen[0].deltaPosition.x, 15.0f);
    EXPECT_EQ(seen[1].fingerId, 2);
    EXPECT_EQ(seen[1].phase, TouchPhase::Began);
    ASSERT_EQ(input.TouchCount(), 2) << "outside a step, the frame's own touches";
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    world.Frame(0.02f); // one step: the ended finger is gone, the other holds still
    ASSERT_EQ(reader.steps.size(), 2u);
    ASSERT_EQ(reader.steps[1].size(), 1u);
    EXPECT_EQ(reader.steps[1][0].fingerId, 2);
    EXPECT_EQ(reader.steps[1][0].phase, TouchPhase::Stationary);

    input.QueueTouch(2, TouchPhase::Moved, {310, 300});
    // The move must reach one step only; if the second saw it too, a script adding up movement
    // would count 20 instead of 10.
    world.Frame(0.04f); // two steps: the first sees the move, the second a finger at rest
    ASSERT_EQ(reader.steps.size(), 4u);
    EXPECT_EQ(reader.steps[2][0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(reader.steps[2][0].deltaPosition.x, 10.0f);
    EXPECT_EQ(reader.steps[3][0].phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(reader.steps[3][0].deltaPosition.x, 0.0f);
}

} // namespace
