/*
 * Runs a damage zone in a stepped world and reads its effect from the player's health. ZoneStage
 * builds the zone and a form outside it; the tests then teleport the form in or out, let time pass
 * and compare the health exactly. With regeneration off and 10 points a hit, each loss of 10 from
 * the initial 100 stands for one hit.
 */
#include "game/level/DamageZone.h"

#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"
#include "game/player/PlayerHealth.h"
#include "tests/engine/store/ScratchDir.h"
#include "tests/game/player/PlayerStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

// One store serves all the tests of the process, so values written by one test are still there in
// the next. The folder is constructed before the store and therefore destroyed after it.
engine::SettingsStore& SharedStore() {
    static engine::test::ScratchDir dir;
    static engine::SettingsStore store({dir / "settings.json", nullptr});
    return store;
}

// A 4-unit trigger box at the origin hurting 10 points every 0.5 s, and a floating player
// form (body on the root, collider on a child) that starts 20 units away from it.
struct ZoneStage : player_test::PlayerStage {
    DamageZone* zone = nullptr;
    engine::GameObject* form = nullptr;
    PlayerHealth* health = nullptr;

    explicit ZoneStage(float interval = 0.5f, const std::string& tag = "Player") {
        Preferences::UseStore(&SharedStore());
        SharedStore().SetInt(StoredKeys::LevelStart, 1);
        auto root = world.CreateDetached("Burning Wreck");
        root->AddComponent<engine::BoxCollider>().SetSize({4, 4, 4});
        root->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        zone = &root->AddComponent<DamageZone>();
        // Set while the object is still detached, so the zone already has its values when it joins
        // the world; the test with an interval of 0 depends on that.
        zone->damage = 10.0f;
        zone->interval = interval;
        world.Adopt(std::move(root));

        form = &Object("CAR", {20, 0, 0});
        // Tag, body and health sit on the root while the collider is on the child, so a hit
        // requires the zone to get from the touched collider to its root.
        form->SetTag(tag);
        auto& body = form->AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        Object("Body", {20, 0, 0}, form).AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
        health = &form->AddComponent<PlayerHealth>();
        // Regeneration would raise the health between hits and break the exact comparisons.
        health->healthRegen = 0.0f;
        Frames(2);
    }
    void Place(Vector3 at) { form->GetTransform().SetPosition(at); }
    // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 23.9999 gives 24
    // frames, where a bare cast would give 23. Meant for times of 0 or more.
    void Seconds(float s) { Frames(static_cast<int>(s / player_test::Step + 0.5f)); }
};

// Counted from entering, the readings fall at 0.4, 0.6 and 1.6 s, and hits are due at 0.5, 1.0 and
// 1.5 s: 100, then 90, then 70. Each reading keeps 0.1 s away from a hit, and the form leaves
// before the one due at 2.0 s.
TEST(DamageZone, HitsAFormInsideEveryIntervalUntilItLeaves) {
    ZoneStage stage;
    stage.Seconds(1.0f);
    EXPECT_EQ(stage.health->currentHealth, 100.0f) << "outside: no hits";
    stage.Place({0, 0, 0});
    stage.Seconds(0.4f);
    EXPECT_EQ(stage.health->currentHealth, 100.0f) << "the first hit lands one interval after entering";
    stage.Seconds(0.2f);
    EXPECT_EQ(stage.health->currentHealth, 90.0f);
    stage.Seconds(1.0f);
    EXPECT_EQ(stage.health->currentHealth, 70.0f);
    stage.Place({20, 0, 0});
    stage.Seconds(2.0f);
    EXPECT_EQ(stage.health->currentHealth, 70.0f) << "gone out: no more hits";
}

TEST(DamageZone, LetsAHiddenFormGo) {
    ZoneStage stage;
    stage.Place({0, 0, 0});
    stage.Seconds(0.6f);
    ASSERT_EQ(stage.health->currentHealth, 90.0f);
    stage.form->SetActive(false); // transforming hides the form without an exit report
    stage.Seconds(0.1f);
    stage.form->SetActive(true);
    // Moved out before the next frame runs, so the zone gets no chance to find the form inside
    // again. If it still held the form from before, the two seconds that follow would take the
    // health below 90.
    stage.Place({20, 0, 0});
    stage.Seconds(2.0f);
    EXPECT_EQ(stage.health->currentHealth, 90.0f);
}

TEST(DamageZone, IgnoresOtherTags) {
    ZoneStage stage(0.5f, "Untagged");
    stage.Place({0, 0, 0});
    // Long enough for at least three hits, had the tag not mattered.
    stage.Seconds(2.0f);
    EXPECT_EQ(stage.health->currentHealth, 100.0f);
}

TEST(DamageZone, RefusesANonPositiveIntervalByName) {
    // Only the interval is wrong here, as damage stays at 10; the message names the rule for both.
    // The refused zone must also do no harm afterwards, which the second spent inside it checks.
    ZoneStage stage(0.0f);
    EXPECT_TRUE(
        stage.world.Log().Contains("DamageZone on 'Burning Wreck': damage must be 0 or more and interval "
                                   "more than 0"));
    stage.Place({0, 0, 0});
    stage.Seconds(1.0f);
    EXPECT_EQ(stage.health->currentHealth, 100.0f);
}

} // namespace
