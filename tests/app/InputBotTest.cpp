/*
 * Runs the input bot against hooks that only write down what it does, then compares whole logs:
 * the same seed must repeat its run exactly, another seed must differ, and buttons that leave the
 * level must stay untouched. A separate test checks that the process memory figures follow a large
 * allocation.
 */
#include "app/InputBot.h"

#include "engine/core/World.h"
#include "engine/platform/MemoryUse.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

// What the bot did, in order, over `frames` frames with seed `seed`.
std::vector<std::string> Played(std::uint64_t seed, int frames, engine::World& world) {
    // The hooks hold this log by reference, so it is declared before them and the bot and outlives
    // both.
    std::vector<std::string> log;
    InputHooks hooks;
    hooks.axis = [&log](const std::string& axis, float value) {
        log.push_back(axis + " " + std::to_string(value));
    };
    hooks.button = [&log](const std::string& button, bool held) {
        log.push_back(button + (held ? " down" : " up"));
    };
    hooks.mouseMove = [&log](float dx, float) {
        log.push_back("turn " + std::to_string(dx));
    };
    // The click is only noted and the object stays as it is, which lets several runs share one
    // world.
    hooks.click = [&log](engine::GameObject& o) {
        log.push_back("click " + o.Name());
        return std::string();
    };
    InputBot bot(world, hooks, seed);
    for (int i = 0; i < frames; ++i)
        bot.Step(1.0f / 60.0f);
    return log;
}

TEST(InputBot, TheSameSeedPlaysTheSameAndStaysInTheLevel) {
    engine::World world;
    world.CreateObject("InstructionOkButton");
    world.CreateObject("CompleteMenuButton");
    world.CreateObject("NextButton");
    // 6000 steps of 1/60 s are 100 seconds of play.
    const auto first = Played(5, 6000, world);
    EXPECT_EQ(Played(5, 6000, world), first);
    EXPECT_NE(Played(6, 6000, world), first);

    bool drove = false, clicked = false;
    for (const std::string& step : first) {
        // rfind with position 0 looks only at the start, so this matches any value logged for the
        // Vertical axis.
        drove = drove || step.rfind("Vertical", 0) == 0;
        clicked = clicked || step == "click InstructionOkButton";
        EXPECT_NE(step, "click CompleteMenuButton") << "the menu leaves the level";
        EXPECT_NE(step, "click NextButton") << "next leaves the level";
    }
    EXPECT_TRUE(drove);
    EXPECT_TRUE(clicked);
}

TEST(MemoryUse, TellsTheHeapAndTheResidentSize) {
    const engine::MemoryUse before = engine::MemoryUse::Now();
    EXPECT_GT(before.residentBytes, 0u);
    // 8 << 20 is 8388608 bytes. The block is still alive at the second reading, so the heap must
    // have grown by at least that much.
    std::vector<char> block(8 << 20, 1);
    const engine::MemoryUse after = engine::MemoryUse::Now();
    EXPECT_GE(after.heapBytes, before.heapBytes + block.size());
}

} // namespace
} // namespace app
