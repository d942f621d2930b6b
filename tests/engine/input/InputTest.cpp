#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::TouchPhase;

TEST(Input, KeyDownAndUpLastOneFrame) {
    engine::World world;
    Input input;
    input.QueueKey("Escape", true);
    input.OnInput(world);
    EXPECT_TRUE(input.GetKey("escape"));
    EXPECT_TRUE(input.GetKeyDown("ESCAPE"));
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
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);

    input.OnInput(world);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    input.QueueTouch(3, TouchPhase::Moved, {130, 40});
    input.OnInput(world);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 30.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.y, -10.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 130.0f);

    input.QueueTouch(3, TouchPhase::Ended, {130, 40});
    input.OnInput(world);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.OnInput(world);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, MoveOfAnUnknownFingerIsIgnored) {
    engine::World world;
    Input input;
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
        if (c.ok) {
            EXPECT_EQ(kind, c.kind) << c.text;
        }
    }
}

} // namespace
