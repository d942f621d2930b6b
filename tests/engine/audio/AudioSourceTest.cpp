/*
 * Drives AudioSource and AudioSystem through whole world frames and checks what is playing, for
 * how long and at what volume. Most tests build a Stage, spawn its source, step frames and then
 * compare the source's own view (IsPlaying, PlaybackTime) with the system's list from Playing. The
 * expected times all follow from the frame length and the two clip lengths, so changing one of
 * these shifts the frame counts throughout. The last tests cover refused plays, the report and the
 * unloading of a scene.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

// Frame times that add up exactly, so a clip's end falls on a known frame.
constexpr float Tick = 0.125f;

// Builds a clip in memory with just a name and a length, without going through JSON. The caller
// owns it and has to keep it alive while a source plays it, since sources are handed a raw
// pointer.
std::unique_ptr<AudioClip> Clip(std::string name, float length) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->length = length;
    return clip;
}

// A world with an AudioSystem and a "Horn" object whose source holds a 0.5 s clip.
struct Stage {
    World world;
    // Members are initialised in declaration order, so world has to stay above this reference to a
    // system inside it.
    AudioSystem& audio = world.AddSystem(std::make_unique<AudioSystem>());
    std::unique_ptr<AudioClip> horn = Clip("horn", 0.5f);
    std::unique_ptr<AudioClip> bang = Clip("bang", 0.25f);
    // Both are null until Spawn runs, and neither owns anything: the object is handed over to the
    // world.
    GameObject* object = nullptr;
    AudioSource* source = nullptr;

    // The source enters with its object shown or hidden; playOnAwake as given.
    void Spawn(bool active, bool playOnAwake) {
        // Everything is set while the object is still detached, so the clip, the active flag and
        // playOnAwake are already in place when Adopt brings the source into the world.
        auto detached = world.CreateDetached("Horn");
        detached->SetActive(active);
        source = &detached->AddComponent<AudioSource>();
        source->clip = horn.get();
        source->playOnAwake = playOnAwake;
        object = &world.Adopt(std::move(detached));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(Tick);
    }
};

TEST(AudioSource, PlaysWhenEnabledWithPlayOnAwake) {
    Stage s;
    s.Spawn(false, true);
    EXPECT_FALSE(s.source->IsPlaying());
    s.object->SetActive(true);
    EXPECT_TRUE(s.source->IsPlaying());
    s.source->SetEnabled(false);
    EXPECT_FALSE(s.source->IsPlaying());
    // Enabling again starts the clip again, so playOnAwake applies to later enables and not just
    // to the first.
    s.source->SetEnabled(true);
    EXPECT_TRUE(s.source->IsPlaying());
}

TEST(AudioSource, WithoutPlayOnAwakeWaitsForPlay) {
    Stage s;
    s.Spawn(true, false);
    EXPECT_FALSE(s.source->IsPlaying());
    s.source->Play();
    EXPECT_TRUE(s.source->IsPlaying());
}

TEST(AudioSource, DisablingOrHidingStopsItAndItsOneShots) {
    // Each way of stopping gets a fresh Stage, because the first pass leaves its source disabled
    // or hidden.
    for (const bool hideObject : {false, true}) {
        SCOPED_TRACE(hideObject ? "object hidden" : "component disabled");
        Stage s;
        s.Spawn(true, true);
        s.source->PlayOneShot(s.bang.get());
        s.Frames(1);
        // One frame is 0.125 s, short of both the 0.25 s one-shot and the 0.5 s clip, so both must
        // still be listed before the stop.
        ASSERT_EQ(s.audio.Playing().size(), 2u);
        if (hideObject)
            s.object->SetActive(false);
        else
            s.source->SetEnabled(false);
        EXPECT_FALSE(s.source->IsPlaying());
        EXPECT_TRUE(s.audio.Playing().empty());
    }
}

TEST(AudioSource, ParentHiddenStopsIt) {
    Stage s;
    s.Spawn(true, true);
    GameObject& level = s.world.CreateObject("Level");
    s.object->SetParent(&level);
    // Being moved under a parent must not interrupt the sound; only hiding that parent does.
    ASSERT_TRUE(s.source->IsPlaying());
    level.SetActive(false);
    EXPECT_FALSE(s.source->IsPlaying());
}

TEST(AudioSource, ANonLoopingClipEndsAfterItsLengthOfRealTime) {
    Stage s;
    s.Spawn(true, true);
    s.world.SetTimeScale(0.0f); // game time frozen: sound goes on in real time
    // Three frames make 0.375 s of the 0.5 s clip. The fourth lands exactly on 0.5 s, which
    // already counts as ended, and the playback time goes back to 0.
    s.Frames(3);
    EXPECT_TRUE(s.source->IsPlaying());
    EXPECT_FLOAT_EQ(s.source->PlaybackTime(), 0.375f);
    s.Frames(1);
    EXPECT_FALSE(s.source->IsPlaying());
    EXPECT_EQ(s.source->PlaybackTime(), 0.0f);
    EXPECT_TRUE(s.audio.Playing().empty());
}

// Plays a source from the input phase, as a click delivered there would.
struct PlayInInput : System {
    AudioSource* source = nullptr;
    void OnInput(World&) override {
        if (source)
            source->Play();
        // Cleared after one frame, otherwise the clip would restart on every frame and its time
        // would never advance.
        source = nullptr;
    }
};

TEST(AudioSource, TheFrameItStartsInDoesNotCountWhoeverStartsIt) {
    World world;
    auto& input = world.AddSystem(std::make_unique<PlayInInput>()); // before the audio system
    auto& audio = world.AddSystem(std::make_unique<AudioSystem>());
    auto clip = Clip("horn", 0.5f);
    auto& source = world.CreateObject("Horn").AddComponent<AudioSource>();
    source.clip = clip.get();
    input.source = &source;
    world.Frame(Tick);
    // Started during this frame's input phase, the sound gets none of the frame's 0.125 s; the
    // next frame is the first to count.
    EXPECT_EQ(source.PlaybackTime(), 0.0f);
    world.Frame(Tick);
    EXPECT_EQ(source.PlaybackTime(), Tick);
    source.Play(); // between frames, as a script does
    world.Frame(Tick);
    // A restart between frames goes back to 0 and then counts the whole next frame. Without the
    // restart this would read 0.25.
    EXPECT_EQ(source.PlaybackTime(), Tick);
    EXPECT_EQ(audio.Playing().size(), 1u);
}

TEST(AudioSource, ALoopingClipGoesRoundUntilStopped) {
    Stage s;
    s.Spawn(true, true);
    // Set after the clip has started, so the flag has to work on a sound already under way. Five
    // frames make 0.625 s, which wraps at 0.5 s to 0.125 s.
    s.source->loop = true;
    s.Frames(5);
    EXPECT_TRUE(s.source->IsPlaying());
    EXPECT_FLOAT_EQ(s.source->PlaybackTime(), 0.125f);
    s.source->Stop();
    EXPECT_FALSE(s.source->IsPlaying());
}

TEST(AudioSource, PlayRestartsFromTheBeginning) {
    Stage s;
    s.Spawn(true, true);
    s.Frames(3);
    // Three frames before and three after make 0.75 s, past the clip's end, so it can only still
    // be playing if Play went back to the start. The single entry shows that the old playback was
    // replaced, not joined.
    s.source->Play();
    s.Frames(3);
    EXPECT_TRUE(s.source->IsPlaying());
    EXPECT_EQ(s.audio.Playing().size(), 1u);
}

TEST(AudioSource, ListenerPauseHoldsEverySoundWithoutEndingIt) {
    Stage s;
    s.Spawn(true, true);
    s.source->PlayOneShot(s.bang.get());
    s.Frames(1);
    s.audio.SetPaused(true);
    EXPECT_TRUE(s.audio.Paused());
    s.Frames(10);
    // While the listener is paused a source still reads as playing, unlike after its own Pause.
    EXPECT_TRUE(s.source->IsPlaying());
    EXPECT_FLOAT_EQ(s.source->PlaybackTime(), Tick);
    EXPECT_EQ(s.audio.Playing().size(), 2u);
    s.audio.SetPaused(false);
    s.Frames(1);
    EXPECT_EQ(s.audio.Playing().size(), 1u) << "the one-shot had 0.125 s left";
    // The clip stood at 0.125 s when paused and one frame has passed since, so two more bring it
    // to 0.5 s.
    s.Frames(2);
    EXPECT_FALSE(s.source->IsPlaying());
}

TEST(AudioSource, PauseHoldsOneSourceAndReadsAsNotPlaying) {
    Stage s;
    s.Spawn(true, true);
    s.Frames(1);
    s.source->Pause();
    EXPECT_FALSE(s.source->IsPlaying());
    // Ten frames are 1.25 s, well over the clip's length, so a held source that kept counting
    // would have ended.
    s.Frames(10);
    s.source->UnPause();
    EXPECT_TRUE(s.source->IsPlaying());
    EXPECT_FLOAT_EQ(s.source->PlaybackTime(), Tick);
    s.Frames(3);
    EXPECT_FALSE(s.source->IsPlaying());
}

TEST(AudioSource, OneShotsAreTrackedBesideTheClip) {
    Stage s;
    s.Spawn(true, false);
    s.source->SetVolume(0.8f);
    s.source->PlayOneShot(s.bang.get(), 0.5f);
    // The same clip again adds a second entry beside the first instead of replacing it.
    s.source->PlayOneShot(s.bang.get());
    EXPECT_FALSE(s.source->IsPlaying()) << "one-shots leave the clip alone";
    auto playing = s.audio.Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].object, "Horn");
    EXPECT_EQ(playing[0].clip, "bang");
    EXPECT_TRUE(playing[0].oneShot);
    // The one-shot's scale multiplies the source's volume: 0.8 times 0.5 is 0.4. Left out, the
    // scale is 1, so the second entry keeps 0.8.
    EXPECT_FLOAT_EQ(playing[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(playing[1].volume, 0.8f);
    s.Frames(2);
    EXPECT_TRUE(s.audio.Playing().empty());
}

TEST(AudioSource, VolumeIsClampedAndMuteSilencesWithoutStopping) {
    Stage s;
    s.Spawn(true, true);
    s.source->SetVolume(1.5f);
    EXPECT_EQ(s.source->Volume(), 1.0f);
    s.source->SetVolume(-1.0f);
    EXPECT_EQ(s.source->Volume(), 0.0f);
    s.source->SetVolume(0.5f);
    s.source->SetMute(true);
    EXPECT_TRUE(s.source->IsPlaying());
    // Mute shows up as volume 0 in the listing while the set volume is kept, so 0.5 returns once
    // mute is lifted.
    EXPECT_EQ(s.audio.Playing().at(0).volume, 0.0f);
    s.source->SetMute(false);
    EXPECT_EQ(s.audio.Playing().at(0).volume, 0.5f);
}

TEST(AudioSource, RefusedPlaysSayWhy) {
    Stage s;
    s.Spawn(true, false);
    s.source->SetEnabled(false);
    s.source->Play();
    EXPECT_TRUE(s.world.Log().Contains("AudioSource on 'Horn' cannot play: it is disabled"));
    // Enabled again before the object is hidden, so that the inactive object is the only reason
    // left to refuse.
    s.source->SetEnabled(true);
    s.object->SetActive(false);
    s.source->PlayOneShot(s.bang.get());
    EXPECT_TRUE(s.world.Log().Contains("AudioSource on 'Horn' cannot play: its object is inactive"));
    s.object->SetActive(true);
    s.source->clip = nullptr;
    s.source->Play();
    EXPECT_TRUE(s.world.Log().Contains("AudioSource on 'Horn' has no clip to play"));
    s.source->PlayOneShot(nullptr);
    // Four refused calls, the null one-shot included, leave four lines in total, so nothing else
    // in this test may log.
    EXPECT_EQ(s.world.Log().Lines().size(), 4u);
    EXPECT_TRUE(s.audio.Playing().empty());
}

// Without the system, Play logs its reason and the source can still be asked whether it is
// playing.
TEST(AudioSource, AWorldWithoutAudioCannotPlay) {
    World world;
    auto clip = Clip("horn", 1.0f);
    auto& source = world.CreateObject("Horn").AddComponent<AudioSource>();
    source.clip = clip.get();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(world.Log().Contains("AudioSource on 'Horn' cannot play: the world has no AudioSystem"));
}

TEST(AudioSystem, ReportListsPlayingSoundsByObjectAndClip) {
    Stage s;
    s.Spawn(true, true);
    s.source->PlayOneShot(s.bang.get());
    // Paused sounds stay in the report, with the pause given once for the whole list.
    s.audio.SetPaused(true);
    nlohmann::json report = nlohmann::json::object();
    s.audio.AddToReport(report);
    ASSERT_TRUE(report.contains("sounds"));
    EXPECT_EQ(report["sounds"]["paused"], true);
    const auto& playing = report["sounds"]["playing"];
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0]["object"], "Horn");
    EXPECT_EQ(playing[0]["clip"], "horn");
    EXPECT_EQ(playing[0]["oneShot"], false);
    EXPECT_EQ(playing[1]["clip"], "bang");
    EXPECT_EQ(playing[1]["oneShot"], true);
}

TEST(AudioSystem, ListenerPauseOutlivesTheScene) {
    Stage s;
    s.Spawn(true, true);
    s.audio.SetPaused(true);
    s.world.UnloadScene();
    EXPECT_TRUE(s.audio.Playing().empty());
    // Unloading ends the sounds but leaves the pause set, so it still holds for whatever scene
    // comes next.
    EXPECT_TRUE(s.audio.Paused());
}

} // namespace
} // namespace engine
