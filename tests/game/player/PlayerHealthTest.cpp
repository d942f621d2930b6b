/*
 * These tests step a small scene frame by frame and check regeneration, immediate and delayed
 * hits, death, start-up health, hit sounds, and the flash, camera shake and hit mark that answer
 * damage. Each test builds its own HealthStage, which points the singletons at its world, empties
 * the shared store and resets the GameManager, since those outlive a single test. Form and Robot
 * then add a player and make it the level driver's PlayerMain. Game time moves only through
 * Frames, at 0.02 s a frame, so delays and fades are written as frame counts.
 */
#include "game/player/PlayerHealth.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "game/core/SingletonPatternBase.h"
#include "game/core/StoredKeys.h"
#include "game/level/LevelManager.h"
#include "game/player/CameraShake.h"
#include "game/player/DamageFlash.h"
#include "game/player/HitMarker.h"
#include "tests/engine/store/ScratchDir.h"
#include "tests/game/player/PlayerStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using player_test::Near;
using player_test::PlayerStage;

// The profile's store for the whole test process.
engine::SettingsStore& SharedStore() {
    // The directory is constructed before the store that keeps its file there. Function statics
    // are destroyed in reverse order, so the store goes first and still has its directory while it
    // shuts down.
    static engine::test::ScratchDir dir;
    static engine::SettingsStore store({dir / "settings.json", nullptr});
    return store;
}

// A gameplay scene cut down to what a death reaches: a level driver playing a one-objective
// level, with its failure sound, the explosion template and both player forms.
struct HealthStage : PlayerStage {
    engine::RenderTexture renderTexture;
    engine::Template explosion{"Explosion", engine::Json::parse(R"({"id": "x", "name": "Explosion"})"),
                               "explosion.json"};
    // The name matters: PlayerHealth gets no pointer to the bar and finds it by this name. The
    // initialiser can call Object because the PlayerStage base, with its world, is already built.
    engine::GameObject& healthBarObject = Object("HealthBar");
    engine::Slider& healthBar = healthBarObject.AddComponent<engine::Slider>();
    engine::GameObject* failedSound = nullptr;
    LevelManager* driver = nullptr;

    // A levelStart of 0 leaves the LevelStart key unset, which stands for a profile that has never
    // started a level; another value is stored as given.
    explicit HealthStage(int levelStart = 1) {
        SingletonPatternBase::SetWorld(&world);
        Preferences::UseStore(&SharedStore());
        // The store is shared by the whole process, so keys written by an earlier test must go
        // before this one sets its own.
        SharedStore().DeleteAll();
        if (levelStart != 0)
            SharedStore().SetInt(StoredKeys::LevelStart, levelStart);
        *GameManager::Instance() = GameManager{};

        // The driver is built detached and adopted at the end, so its level, sounds and template
        // are filled in before the world takes it over.
        auto root = world.CreateDetached("GameController");
        root->SetTag("GameController");
        LevelManager& d = root->AddComponent<LevelManager>();
        Level_Data level;
        level.LevelObject = &Hidden("Level 1");
        level.SpawnPoint = &Object("Level 1 spawn");
        level.Objective = 1;
        d.Levels = {level};
        d.rt = &renderTexture;
        d.Game_Elements.Timer = &Hidden("Timer");
        d.Game_Elements.LevelFailed = &Hidden("LevelFailed");
        failedSound = &Hidden("LevelFailedSFX");
        failedSound->AddComponent<engine::AudioSource>().clip = &clip;
        d.SFX_Elements.LevelFailedSFX = failedSound;
        d.SFX_Elements.CoundDownSFX = &Hidden("CoundDownSFX");
        d.explosion = &explosion;
        driver = &d;
        // Only ownership moves to the world here; the object stays where it is, so the driver
        // pointer taken above remains usable.
        world.Adopt(std::move(root));
    }
    // The destructor body runs before the base's world is destroyed, so the singletons let go of
    // the world while it still exists.
    ~HealthStage() { SingletonPatternBase::SetWorld(nullptr); }

    // A player form named `name` whose PlayerHealth is set up by `setup` before its creation step.
    PlayerHealth& Form(const std::string& name, Vector3 position,
                       const std::function<void(PlayerHealth&)>& setup = {}) {
        auto form = world.CreateDetached(name);
        form->SetTag("Player");
        form->GetTransform().SetPosition(position);
        auto& animator = form->AddComponent<engine::Animator>();
        // Death is the trigger that tests read back with GetBool. The single layer is empty, so no
        // transition uses the trigger up and it stays set until a test resets it.
        animator.controller = &Controller({{"Death", engine::ParameterType::Trigger}}, 1);
        auto& source = form->AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        PlayerHealth& health = form->AddComponent<PlayerHealth>();
        if (setup)
            setup(health);
        engine::GameObject& adopted = world.Adopt(std::move(form));
        driver->PlayerMain = &adopted;
        return health;
    }
    // The name selects the death behaviour: this form both explodes and fires the Death trigger,
    // unlike CAR or digger. The blast and camera shake tests rely on the position (4, 1, 2).
    PlayerHealth& Robot(const std::function<void(PlayerHealth&)>& setup = {}) {
        return Form("Torvane 3rd Person Combat Player", {4, 1, 2}, setup);
    }
    // Counts root objects instead of looking one up, so a second death shows as 2 and not merely
    // as present.
    int Explosions() const {
        int n = 0;
        for (const auto& root : world.Roots())
            n += root->Name() == "Explosion" ? 1 : 0;
        return n;
    }
    bool Lost() const { return GameManager::Instance()->GameStatus == GameManager::LostStatus; }

private:
    // Starts inactive, so a later ActiveSelf of true proves that the code under test switched the
    // object on.
    engine::GameObject& Hidden(const std::string& name) {
        engine::GameObject& object = Object(name);
        object.SetActive(false);
        return object;
    }
};

TEST(PlayerHealthRegenTest, OnePointEvery34FramesUpToTheCeiling) {
    HealthStage stage;
    PlayerHealth& health = stage.Robot([](PlayerHealth& h) { h.currentHealth = 90; });
    struct Row {
        int frame; // 0.02 s each: 0.03 points banked per frame at 1.5 per second
        float health;
    };
    // 33 frames bank 0.99 and grant nothing, while 34 bank 1.02 and grant a point. The extra 0.02
    // is dropped, not carried: otherwise the second point would come at frame 67, not 68. Ten
    // points therefore take 340 frames, and the row at 1000 shows that the ceiling holds.
    const Row rows[] = {{33, 90}, {34, 91}, {67, 91}, {68, 92}, {339, 99}, {340, 100}, {1000, 100}};
    int frame = 0;
    for (const auto& row : rows) {
        // Rows hold absolute frame numbers, so only the difference from the previous row is run.
        stage.Frames(row.frame - frame);
        frame = row.frame;
        EXPECT_EQ(health.currentHealth, row.health) << "frame " << frame;
        EXPECT_FLOAT_EQ(stage.healthBar.Value(), row.health * 0.01f) << "frame " << frame;
    }
}

TEST(PlayerHealthRegenTest, TimeBankedAtTheCeilingGrantsAPointAtOnceAndMayPassIt) {
    HealthStage stage;
    PlayerHealth& health = stage.Robot();
    // 100 frames at 0.03 bank about 3 points while health stays at 100.
    stage.Frames(100);
    EXPECT_GT(health.timer, 1.0f) << "the accumulator fills at the ceiling";
    health.DamagePlayer(5);
    // The hit leaves 95 and the next frame grants a single point, giving 96. The timer then goes
    // back to zero, so the rest of the banked time is lost and not paid out over later frames.
    stage.Frames(1);
    EXPECT_EQ(health.currentHealth, 96.0f);
    EXPECT_FLOAT_EQ(health.timer, 0.0f);

    // The ceiling is tested before the point is added, not after: 99.5 is below 100, so a full
    // point lands and gives 100.5. From there no more is granted.
    health.currentHealth = 99.5f;
    stage.Frames(34);
    EXPECT_EQ(health.currentHealth, 100.5f) << "a whole point, past 100";
    stage.Frames(100);
    EXPECT_EQ(health.currentHealth, 100.5f);
}

TEST(PlayerHealthHitTest, ImmediateHitsLandAtOnceAndDelayedOnesAfterTheDelay) {
    struct Case {
        bool delayed;
        // 25 frames of 0.02 s make the 0.5 s hit delay.
        int framesToLand; // 0.02 s each
    };
    for (const Case c : {Case{false, 0}, Case{true, 25}}) {
        SCOPED_TRACE(c.delayed ? "delayed" : "immediate");
        HealthStage stage;
        PlayerHealth& health = stage.Robot([&](PlayerHealth& h) {
            h.useHitDelay = c.delayed;
            // Without regeneration the health changes by hits alone, so exact comparisons hold.
            h.healthRegen = 0;
        });
        stage.Frames(1);
        health.DamagePlayer(30);
        if (c.framesToLand > 0) {
            // A delayed hit parks its damage in tempDamage until it lands, and health is unchanged
            // meanwhile.
            EXPECT_EQ(health.tempDamage, 30.0f);
            // Stops one frame short of the delay, so the check pins the landing to exactly the
            // 25th frame.
            stage.Frames(c.framesToLand - 1);
            EXPECT_EQ(health.currentHealth, 100.0f);
            stage.Frames(1);
        }
        EXPECT_EQ(health.currentHealth, 70.0f);
    }
}

// Both pending hits share the one tempDamage field and read it on landing. The first is made at
// frame 0 and the second at frame 10, which overwrites 10 with 30. At frame 25 the first takes 30,
// leaving 70; at frame 35 the second takes 30, leaving 40.
TEST(PlayerHealthHitTest, PendingDelayedHitsAllLandTheLatestDamage) {
    HealthStage stage;
    PlayerHealth& health = stage.Robot([](PlayerHealth& h) {
        h.useHitDelay = true;
        h.healthRegen = 0;
    });
    stage.Frames(1);
    health.DamagePlayer(10);
    stage.Frames(10);
    health.DamagePlayer(30);
    stage.Frames(15);
    EXPECT_EQ(health.currentHealth, 70.0f) << "the first hit reads 30";
    stage.Frames(10);
    EXPECT_EQ(health.currentHealth, 40.0f) << "60 in all";
}

TEST(PlayerHealthDeathTest, AnImmediateHitToZeroKillsWithoutEndingTheLevel) {
    HealthStage stage;
    PlayerHealth& health = stage.Robot();
    stage.Frames(1);
    health.DamagePlayer(100);
    EXPECT_EQ(health.currentHealth, 0.0f);
    EXPECT_TRUE(health.isDead);
    EXPECT_FALSE(stage.Lost());
    EXPECT_EQ(stage.Explosions(), 0);

    health.DamagePlayer(10);
    EXPECT_EQ(health.currentHealth, 0.0f) << "a dead player takes no more hits";
    health.useHitDelay = true;
    health.DamagePlayer(10);
    // A delayed hit waits as a scheduler routine owned by the health component, so a count of zero
    // shows that the call was refused before anything was queued.
    EXPECT_EQ(stage.world.GetScheduler().RunningCount(&health), 0) << "nor delayed ones";
    // 100 frames are nearly three times the 34 that a living player needs for a point.
    stage.Frames(100);
    EXPECT_EQ(health.currentHealth, 0.0f) << "and does not regenerate";
    EXPECT_FALSE(stage.failedSound->ActiveSelf());
}

// On the delayed path death goes on to the explosion and the lost level, which the immediate path
// leaves out. Health is not clamped: 100 - 150 gives -50. The form's name decides the effects, and
// a name such as digger gets neither blast nor trigger but still loses the level.
TEST(PlayerHealthDeathTest, ADelayedHitThatEmptiesTheHealthBlowsUpTheActiveFormAndLosesTheLevel) {
    struct Case {
        const char* form;
        int explosions;
        bool deathTrigger;
    };
    const Case cases[] = {
        {"Torvane 3rd Person Combat Player", 1, true}, {"CAR", 1, false}, {"digger", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        HealthStage stage;
        PlayerHealth& health = stage.Form(c.form, {4, 1, 2}, [](PlayerHealth& h) { h.useHitDelay = true; });
        stage.Frames(1);
        health.DamagePlayer(150);
        stage.Frames(25);
        EXPECT_EQ(health.currentHealth, -50.0f);
        EXPECT_TRUE(health.isDead);
        EXPECT_EQ(stage.Explosions(), c.explosions);
        if (c.explosions > 0) {
            const engine::GameObject* blast = stage.world.Find("Explosion");
            ASSERT_NE(blast, nullptr);
            EXPECT_TRUE(Near(blast->GetTransform().Position(), {4, 1, 2}, 1e-5f));
        }
        EXPECT_EQ(health.Owner().GetComponent<engine::Animator>()->GetBool("Death"), c.deathTrigger);
        EXPECT_TRUE(stage.Lost());
        EXPECT_TRUE(stage.failedSound->ActiveSelf()) << "the level check started the failure outcome";
    }
}

// Death is checked when a hit is requested, not when it lands. The first hit lands at frame 25 and
// leaves -20; the second, accepted at frame 10, lands at frame 35, leaves -140 and runs the death
// again.
TEST(PlayerHealthDeathTest, TwoDelayedHitsThatBothEmptyTheHealthRunTheDeathTwice) {
    HealthStage stage;
    PlayerHealth& health = stage.Robot([](PlayerHealth& h) { h.useHitDelay = true; });
    auto& animator = *health.Owner().GetComponent<engine::Animator>();
    stage.Frames(1);
    health.DamagePlayer(120);
    stage.Frames(10);
    health.DamagePlayer(120); // accepted: the first has not landed yet
    stage.Frames(15);
    EXPECT_TRUE(health.isDead);
    EXPECT_EQ(stage.Explosions(), 1);
    EXPECT_TRUE(animator.GetBool("Death"));
    // The trigger and the status are cleared so that finding them set again can only come from the
    // second death.
    animator.ResetTrigger("Death");
    GameManager::Instance()->GameStatus.clear();

    stage.Frames(10);
    EXPECT_EQ(health.currentHealth, -140.0f) << "the dead player's pending hit still lands";
    EXPECT_EQ(stage.Explosions(), 2);
    EXPECT_TRUE(animator.GetBool("Death"));
    EXPECT_TRUE(stage.Lost());

    health.DamagePlayer(10);
    EXPECT_EQ(stage.world.GetScheduler().RunningCount(&health), 0) << "calls after the death are refused";
}

TEST(PlayerHealthDeathTest, DestroyPlayerOnDeathRemovesTheObjectOnEitherPath) {
    for (bool delayed : {false, true}) {
        SCOPED_TRACE(delayed ? "delayed" : "immediate");
        HealthStage stage;
        // A Ref tests false once its object is destroyed, so the check below can be made after the
        // form is gone, when a plain reference would dangle.
        engine::Ref<PlayerHealth> health = &stage.Robot([&](PlayerHealth& h) {
            h.useHitDelay = delayed;
            h.destroyPlayerOnDeath = true;
        });
        engine::Ref<engine::GameObject> form = &health->Owner();
        stage.Frames(1);
        health->DamagePlayer(100);
        // Removal happens at the end of a frame, so even the immediate death needs one frame; the
        // delayed one is removed in the frame its hit lands.
        stage.Frames(delayed ? 25 : 1);
        EXPECT_FALSE(form) << "removed at the end of the frame";
        EXPECT_EQ(stage.Explosions(), 0);
        EXPECT_FALSE(stage.Lost());
    }
}

TEST(PlayerHealthStartTest, StartingHealthIsCopiedOnlyWhileNoLevelWasEverStarted) {
    struct Case {
        int levelStart;
        float health;
    };
    for (const Case c : {Case{0, 80}, Case{1, 55}}) {
        SCOPED_TRACE("LevelStart " + std::to_string(c.levelStart));
        HealthStage stage(c.levelStart);
        // The two values differ so that the result shows which was used: 80 means startingHealth
        // was copied over, 55 means currentHealth was kept.
        PlayerHealth& health = stage.Robot([](PlayerHealth& h) {
            h.startingHealth = 80;
            h.currentHealth = 55;
        });
        // No frame has run yet, so the copy, the bar lookup and the first bar value all belong to
        // the creation step.
        EXPECT_EQ(health.currentHealth, c.health);
        // With levelStart 0 the stage left this key unset, so reading 1 shows that start-up itself
        // wrote it. The next start would then keep the current health.
        EXPECT_EQ(SharedStore().GetInt(StoredKeys::LevelStart), 1);
        EXPECT_EQ(health.healthBar.Get(), &stage.healthBar) << "found by name";
        EXPECT_FLOAT_EQ(stage.healthBar.Value(), c.health * 0.01f);
    }
}

TEST(PlayerHealthSoundTest, AppliedHitsPlayARandomHitClipAsAOneShot) {
    HealthStage stage;
    engine::AudioClip a, b;
    a.SetName("hit a");
    b.SetName("hit b");
    // Five seconds keep both shots in the playing list while it is counted.
    a.length = b.length = 5;
    PlayerHealth& health = stage.Robot([&](PlayerHealth& h) {
        h.useHitSounds = true;
        h.hitSounds = {&a, &b};
    });
    stage.Frames(1);
    health.DamagePlayer(1);
    health.DamagePlayer(1);
    int shots = 0;
    // The clip is picked at random, so either name counts and the test doesn't depend on the draw.
    for (const auto& s : stage.audio.Playing())
        if (s.oneShot && (s.clip == "hit a" || s.clip == "hit b"))
            ++shots;
    EXPECT_EQ(shots, 2);
}

TEST(PlayerHealthSoundTest, HitSoundsWithNoClipsWarnOnceAndTheHitStillLands) {
    HealthStage stage;
    PlayerHealth& health = stage.Robot([](PlayerHealth& h) { h.useHitSounds = true; });
    stage.Frames(1);
    health.DamagePlayer(100);
    // The first hit has already killed the player, so this one is refused and health stays as it
    // was.
    health.DamagePlayer(5);
    EXPECT_TRUE(health.isDead) << "the death check is not skipped";
    int warnings = 0;
    for (const auto& line : stage.world.Log().Lines())
        warnings += line.text.find("hitSounds is empty") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

} // namespace

namespace {

// The red edge: a drop in the active form's health flashes it, brighter for heavier hits,
// and it fades out; a change of form is no hit.
TEST(DamageFlashTest, AHitOnTheActiveFormFlashesTheEdgesThatThenFade) {
    // The flash gets no call from the hit; it notices the drop by watching the active form's
    // health from frame to frame.
    HealthStage stage;
    PlayerHealth& robot = stage.Robot();
    engine::GameObject& edges = stage.Object("DamageEdges");
    auto& left = stage.Object("Left", {}, &edges).AddComponent<engine::Image>();
    auto& flash = stage.Object("Hud").AddComponent<DamageFlash>();
    flash.edges = &edges;
    flash.images = {&left};
    flash.fadeSeconds = 0.5f;
    // The edges are created active, so this frame is what hides them.
    stage.Frames(1);
    EXPECT_FALSE(edges.ActiveSelf()) << "nothing to show";

    robot.DamagePlayer(5);
    stage.Frames(1);
    EXPECT_TRUE(edges.ActiveSelf());
    const float light = flash.Strength();
    // Strength is the damage as a share of fullHit. The tolerance leaves room for one frame of
    // fading: 0.02 s out of 0.5 s is 0.04 of the strength.
    EXPECT_NEAR(light, 5.0f / flash.fullHit, 0.05f);
    stage.Frames(30); // 0.6 s
    EXPECT_FALSE(edges.ActiveSelf()) << "faded out";

    robot.DamagePlayer(40);
    stage.Frames(1);
    EXPECT_GT(flash.Strength(), light) << "a heavy hit flashes brighter";
    EXPECT_GT(left.color.a, 0.5f);

    // The truck comes into play with less health than the robot had: no flash for that.
    stage.Frames(30);
    // Form makes CAR the active player. Its health of 10 is far below what the robot had left
    // after two hits, so comparing across forms would read as a heavy hit.
    stage.Form("CAR", {0, 1, 0}, [](PlayerHealth& h) { h.currentHealth = 10; });
    stage.Frames(2);
    EXPECT_FALSE(edges.ActiveSelf());
}

} // namespace

namespace {

TEST(CameraShakeTest, ABlastNearThePlayerShakesTheMainCameraAndItSettles) {
    HealthStage stage;
    stage.Robot(); // at (4, 1, 2)
    engine::GameObject& eye = stage.Object("Eye");
    eye.SetTag(engine::Camera::MainTag);
    auto& camera = eye.AddComponent<engine::Camera>();
    auto& shake = stage.Object("Shake").AddComponent<CameraShake>();

    // The blast is 198 units from the player, well beyond its reach of 35. Distance is measured to
    // the player and not to the camera, which stands at the origin.
    CameraShake::Blast(stage.world, {4, 1, 200}, 1.0f, 35.0f);
    EXPECT_EQ(shake.Trauma(), 0.0f) << "too far to feel";
    // At 17.5 of 35 units the strength of 1 falls off linearly to 0.5.
    CameraShake::Blast(stage.world, {4, 1, 2 + 17.5f}, 1.0f, 35.0f);
    EXPECT_NEAR(shake.Trauma(), 0.5f, 1e-4) << "half way out, half the trauma";
    // A full-strength blast on top of the 0.5 would make 1.5, but trauma is capped at 1.
    CameraShake::Blast(stage.world, {4, 1, 2}, 1.0f, 35.0f);
    EXPECT_EQ(shake.Trauma(), 1.0f) << "never above 1";

    stage.Frames(3);
    EXPECT_GT(camera.shake.Magnitude(), 0.0f);
    // The extra one percent allows for float rounding at the offset limit.
    EXPECT_LE(camera.shake.Magnitude(), shake.maxOffset * 1.01f);
    EXPECT_EQ(camera.shake.z, 0.0f) << "across the view, never along it";
    EXPECT_EQ(eye.GetTransform().Position().Magnitude(), 0.0f) << "the camera's transform is untouched";
    stage.Frames(60);
    EXPECT_EQ(shake.Trauma(), 0.0f);

    // A new main camera takes the shake; the old one is left at rest.
    shake.AddTrauma(1.0f);
    // This frame puts a shake on the old camera, so the zero checked later shows that it was
    // cleared.
    stage.Frames(1);
    // Hiding the old camera leaves the new one as the active object with the main tag.
    eye.SetActive(false);
    engine::GameObject& other = stage.Object("Other");
    other.SetTag(engine::Camera::MainTag);
    auto& second = other.AddComponent<engine::Camera>();
    stage.Frames(1);
    EXPECT_EQ(camera.shake.Magnitude(), 0.0f);
    EXPECT_GT(second.shake.Magnitude(), 0.0f);
}

TEST(CameraShakeTest, TraumaTakenAwayAtOnceLeavesTheViewAtRest) {
    HealthStage stage;
    stage.Robot();
    engine::GameObject& eye = stage.Object("Eye");
    eye.SetTag(engine::Camera::MainTag);
    auto& camera = eye.AddComponent<engine::Camera>();
    auto& shake = stage.Object("Shake").AddComponent<CameraShake>();
    shake.AddTrauma(1.0f);
    stage.Frames(2);
    ASSERT_GT(camera.shake.Magnitude(), 0.0f);
    shake.AddTrauma(-1.0f);
    // Trauma is already zero here, yet the component must still write once more, or the camera
    // would keep its last offset.
    stage.Frames(1);
    EXPECT_EQ(camera.shake.Magnitude(), 0.0f);
}

TEST(CameraShakeTest, ABlastKeepsTheShakeItFoundUntilThatOneIsHidden) {
    HealthStage stage;
    stage.Robot(); // at (4, 1, 2)
    engine::GameObject& first = stage.Object("First");
    auto& firstShake = first.AddComponent<CameraShake>();
    engine::Ref<CameraShake> known;
    // The last argument is a cache owned by the caller: Blast fills it with the shake it finds and
    // reuses it on later calls.
    CameraShake::Blast(stage.world, {4, 1, 2}, 0.25f, 35.0f, &known);
    EXPECT_EQ(known.Get(), &firstShake);
    EXPECT_EQ(firstShake.Trauma(), 0.25f);

    first.SetActive(false);
    auto& secondShake = stage.Object("Second").AddComponent<CameraShake>();
    // The cached shake still exists but is inactive, so Blast searches again and replaces the
    // cache entry.
    CameraShake::Blast(stage.world, {4, 1, 2}, 0.25f, 35.0f, &known);
    EXPECT_EQ(known.Get(), &secondShake) << "a hidden shake is looked for again";
    EXPECT_EQ(secondShake.Trauma(), 0.25f);
    // No frame has run, so nothing has faded; an unchanged 0.25 shows that the second blast did
    // not reach the hidden shake.
    EXPECT_EQ(firstShake.Trauma(), 0.25f);
}

TEST(HitMarkerTest, EachHitShowsTheMarkForItsTimeInTheKillColourWhenItTookTheOpponentDown) {
    HealthStage stage;
    engine::GameObject& mark = stage.Object("HitMark");
    auto& marker = stage.Object("Hud").AddComponent<HitMarker>();
    marker.mark = &mark.AddComponent<engine::Text>();
    // The mark starts active and is hidden by the marker's first frame.
    stage.Frames(1);
    EXPECT_FALSE(mark.ActiveSelf());
    // Notify shows and colours the mark within the call, so no frame is needed before the checks.
    HitMarker::Notify(stage.world, false);
    EXPECT_TRUE(mark.ActiveSelf());
    EXPECT_EQ(marker.mark->color, marker.hitColor);
    stage.Frames(10); // 0.2 s
    EXPECT_TRUE(mark.ActiveSelf());
    // 15 frames in total make 0.3 s, so the mark's time ends somewhere after 0.2 s and by 0.3 s.
    stage.Frames(5);
    EXPECT_FALSE(mark.ActiveSelf());
    HitMarker::Notify(stage.world, true);
    EXPECT_EQ(marker.mark->color, marker.killColor);
}

} // namespace
