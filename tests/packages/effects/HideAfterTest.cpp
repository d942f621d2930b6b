/*
 * Shows an object repeatedly and checks that HideAfter deactivates it once its seconds have run,
 * counting afresh from each activation.
 */
#include "packages/effects/HideAfter.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

constexpr float Frame = 0.02f;

void Advance(engine::World& world, float seconds) {
    // Adding a half rounds to the nearest frame count; a quotient just under 20 would otherwise be
    // cut to 19.
    for (int i = 0; i < static_cast<int>(seconds / Frame + 0.5f); ++i)
        world.Frame(Frame);
}

TEST(HideAfterTest, EachShowingHidesItselfAgainAfterItsTime) {
    engine::World world;
    auto& flash = world.CreateObject("Flash");
    flash.SetActive(false);
    flash.AddComponent<effects::HideAfter>().seconds = 0.5f;
    for (int showing = 0; showing < 2; ++showing) {
        flash.SetActive(true);
        Advance(world, 0.4f);
        EXPECT_TRUE(flash.ActiveSelf());
        Advance(world, 0.2f);
        EXPECT_FALSE(flash.ActiveSelf());
    }
    // Hidden early and shown again: the count starts afresh.
    flash.SetActive(true);
    Advance(world, 0.3f);
    flash.SetActive(false);
    flash.SetActive(true);
    Advance(world, 0.4f);
    // 0.3 s and 0.4 s together exceed 0.5 s, so only a restarted count leaves it visible.
    EXPECT_TRUE(flash.ActiveSelf());
}

} // namespace
