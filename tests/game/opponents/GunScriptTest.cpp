#include "game/opponents/GunScript.h"

#include "tests/game/opponents/SoldierStage.h"

#include <gtest/gtest.h>

namespace {

using opponents_test::SoldierStage;

// The soldier's attack calls Shoot every physics step: the gun fires at most once a step and
// no more than FireRate times a second, aimed 2 above the player's form.
TEST(GunScriptTest, FiresAtMostOncePerStepAndFifteenTimesASecond) {
    SoldierStage s;
    s.Robot({6, 0, 8});
    Patrol& soldier = s.Soldier({0, 0, 0}, [](Patrol& p) { p.StartChaseDistance = 0; });
    GunScript& gun = s.Arm(soldier);
    s.Frames(1);
    int shots = 0;
    float last = gun.NextTimeToFire;
    for (int step = 0; step < 50; ++step) { // 1 s of steps
        gun.Shoot(false);
        gun.Shoot(true); // a second call in the same step fires nothing
        if (gun.NextTimeToFire != last)
            ++shots;
        last = gun.NextTimeToFire;
        s.Frames(1);
    }
    EXPECT_GE(shots, 12);
    EXPECT_LE(shots, 15);
    EXPECT_TRUE(player_test::Near(gun.fwd, {6, 2, 8}, 1e-4f));
    EXPECT_TRUE(player_test::Near(
        gun.MuzzleFlash->GetTransform().Forward(),
        (engine::Vector3{6, 2, 8} - gun.MuzzleFlash->GetTransform().Position()).Normalized(), 1e-4f));
    EXPECT_EQ(soldier.Owner().GetComponent<engine::AudioSource>()->clip.Get(), &s.clip)
        << "the gun's own source";
}

} // namespace
