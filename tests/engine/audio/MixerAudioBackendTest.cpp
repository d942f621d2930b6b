/*
 * Drives audio sources through a real AudioSystem and MixerAudioBackend and checks what arrives at
 * the channels of a FakeAudioDevice. Stage builds that chain: the world holds the audio system,
 * which holds the backend, which holds the fake. The expected numbers rest on two counts: voices
 * are numbered from 1 in the order they start, and sound handles from 0 in the order clips are
 * first loaded. Reordering the plays in a test therefore changes its expectations.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "FakeAudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::unique_ptr<AudioClip> Clip(std::string name, float length, std::string recipe, float gain = 1.0f,
                                bool music = false) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->length = length;
    clip->recipe = std::move(recipe);
    clip->gain = gain;
    clip->music = music;
    return clip;
}

// A world whose AudioSystem plays through the mixing backend on a fake four-channel device
// (channel 0 for music, 1..3 for effects), with a few clips and sources to play them.
struct Stage {
    World world;
    // These three only look at objects that the world's audio system keeps alive.
    FakeAudioDevice* device = nullptr;
    MixerAudioBackend* backend = nullptr;
    AudioSystem* audio = nullptr;
    std::unique_ptr<AudioClip> shot = Clip("Shot", 0.25f, "noise 0.2", 0.5f);
    std::unique_ptr<AudioClip> hum = Clip("Hum", 1.0f, "tone 55 1");
    std::unique_ptr<AudioClip> theme = Clip("Theme", 2.0f, "notes 0.5 C4 E4 G4 C5", 0.8f, true);
    std::unique_ptr<AudioClip> other = Clip("Other", 2.0f, "notes 0.5 G4 E4 C4 C4", 1.0f, true);

    explicit Stage(int channels = 4) {
        auto fake = std::make_unique<FakeAudioDevice>(channels);
        // Taken before the move below, after which fake is empty. The same goes for mixer.
        device = fake.get();
        auto mixer = std::make_unique<MixerAudioBackend>(std::move(fake), world.Log());
        backend = mixer.get();
        audio = &world.AddSystem(std::make_unique<AudioSystem>(std::move(mixer)));
    }

    AudioSource& Source(const std::string& name, AudioClip* clip, bool loop = false) {
        auto& source = world.CreateObject(name).AddComponent<AudioSource>();
        // Keeps the sounds to those a test starts itself, so that voice numbers and play counts
        // stay predictable.
        source.playOnAwake = false;
        source.clip = clip;
        source.loop = loop;
        return source;
    }
    const FakeAudioDevice::Channel& On(int channel) const {
        return device->channels.at(static_cast<std::size_t>(channel));
    }
};

TEST(MixerAudioBackend, SynthesizesEachClipOnceAtTheDeviceRate) {
    Stage s;
    auto& gun = s.Source("Gun", s.shot.get());
    gun.Play();
    gun.Play();
    gun.PlayOneShot(s.shot.get());
    ASSERT_EQ(s.device->loaded.size(), 1u);
    EXPECT_EQ(s.device->loaded[0].size(), 2000u) << "0.25 s at the fake's 8000 Hz";
    // Three plays from one load: each play reuses the handle.
    EXPECT_EQ(s.device->plays, 3);
    // Another clip of the same sound shares the samples.
    auto twin = Clip("Twin", 0.25f, "noise 0.2");
    // The twin has the same recipe and length but gain 1 instead of 0.5. It can still share,
    // because the gain goes into the channel volume and not into the samples.
    s.Source("Twin", twin.get()).Play();
    EXPECT_EQ(s.device->loaded.size(), 1u);
    EXPECT_EQ(s.backend->SoundsMade(), 1u);
}

TEST(MixerAudioBackend, PrepareMakesEveryClipOfTheLibraryBeforeAnyPlay) {
    Stage s;
    auto& library = s.world.AddSystem(std::make_unique<AssetLibrary>());
    RegisterAudioTypes(s.world);
    std::string error;
    ASSERT_TRUE(library.LoadText(R"({"audioclips": [
        {"name": "Beep", "length": 0.1, "recipe": "tone 880 0.1"},
        {"name": "Boom", "length": 0.5, "recipe": "lowpass 300 noise 0.5"},
        {"name": "Gap", "length": 0.5}]})",
                                 "sounds.json", error))
        << error;
    // Counts all three clips, although "Gap", which has no recipe, adds nothing to the sounds
    // made.
    EXPECT_EQ(s.audio->PrepareClips(library), 3u);
    EXPECT_EQ(s.backend->SoundsMade(), 2u) << "a silent clip needs no samples";
    EXPECT_EQ(s.device->plays, 0);
    s.Source("Beeper", library.Find<AudioClip>("Beep")).Play();
    // Still two: the play finds the samples made in advance.
    EXPECT_EQ(s.device->loaded.size(), 2u);
}

TEST(MixerAudioBackend, PlaysAtTheSourceVolumeTimesTheClipGain) {
    Stage s;
    auto& gun = s.Source("Gun", s.shot.get());
    gun.SetVolume(0.5f); // as a Volume component applies the stored "Sound" level
    gun.Play();
    // The first effect goes to channel 1, as channel 0 is kept for music.
    const int c = 1;
    // Source volume 0.5 x clip gain 0.5. The later calls change the same channel while the sound
    // plays.
    EXPECT_FLOAT_EQ(s.On(c).volume, 0.25f);
    gun.SetVolume(1.0f);
    EXPECT_FLOAT_EQ(s.On(c).volume, 0.5f);
    gun.SetMute(true);
    EXPECT_FLOAT_EQ(s.On(c).volume, 0.0f);
    gun.SetMute(false);
    gun.PlayOneShot(s.shot.get(), 0.5f);
    // 0.5 x 1.0 x 0.5. The one-shot is a voice of its own and goes to channel 2, as the first shot
    // still holds channel 1.
    EXPECT_FLOAT_EQ(s.On(2).volume, 0.25f) << "one-shot scale x source volume x gain";
}

TEST(MixerAudioBackend, MusicHasItsOwnChannel) {
    Stage s;
    auto& radio = s.Source("Radio", s.theme.get(), true);
    radio.Play();
    // Handle 0 is the theme, the first clip loaded; the shot below becomes 1 and the other music
    // 2.
    EXPECT_EQ(s.On(MixerAudioBackend::MusicChannel).sound, 0);
    EXPECT_TRUE(s.On(MixerAudioBackend::MusicChannel).loop);
    // Effects fill the other channels and then take over each other, never the music.
    auto& gun = s.Source("Gun", s.shot.get());
    // Six shots for three channels: the first three fill 1 to 3, the other three have to take
    // channels over.
    for (int i = 0; i < 6; ++i)
        gun.PlayOneShot(s.shot.get());
    EXPECT_EQ(s.On(0).sound, 0);
    EXPECT_FALSE(s.On(0).paused);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(s.On(c).sound, 1) << c;
    // A second music takes the channel over.
    s.Source("Jukebox", s.other.get()).Play();
    EXPECT_EQ(s.On(0).sound, 2);
    EXPECT_FLOAT_EQ(s.On(0).volume, 1.0f);
    // Voice 1 is the radio's. Losing its channel leaves it without one; it is not moved to an
    // effect channel.
    EXPECT_EQ(s.backend->ChannelOf(1), -1) << "the first music has no channel any more";
}

// The order of choice for an effect is a free or ended channel, then the oldest sound that does
// not loop, then the oldest loop. A cut-off shot is hardly missed, while a lost engine hum would
// stay lost.
TEST(MixerAudioBackend, BusyChannelsGoToTheOldestShortSoundFirst) {
    Stage s;
    auto& engine = s.Source("Engine", s.hum.get(), true);
    auto& gun = s.Source("Gun", s.shot.get());
    engine.Play();                 // voice 1, channel 1, loops
    gun.PlayOneShot(s.shot.get()); // voice 2, channel 2
    gun.PlayOneShot(s.shot.get()); // voice 3, channel 3
    gun.PlayOneShot(s.shot.get()); // voice 4: takes over voice 2, not the older loop
    EXPECT_EQ(s.backend->ChannelOf(1), 1);
    EXPECT_EQ(s.backend->ChannelOf(2), -1);
    EXPECT_EQ(s.backend->ChannelOf(4), 2);
    // A channel whose sound has ended is free again before any takeover.
    s.device->End(3);
    // Channel 3 is free, so voice 4 keeps channel 2 although it does not loop either.
    gun.PlayOneShot(s.shot.get()); // voice 5
    EXPECT_EQ(s.backend->ChannelOf(5), 3);
    EXPECT_EQ(s.backend->ChannelOf(4), 2);
    // Only loops left: the oldest goes.
    Stage loops;
    auto& a = loops.Source("A", loops.hum.get(), true);
    auto& b = loops.Source("B", loops.hum.get(), true);
    auto& c = loops.Source("C", loops.hum.get(), true);
    auto& d = loops.Source("D", loops.hum.get(), true);
    a.Play();
    b.Play();
    c.Play();
    d.Play();
    EXPECT_EQ(loops.backend->ChannelOf(1), -1);
    // The fourth loop gets channel 1, which the first one had to give up.
    EXPECT_EQ(loops.backend->ChannelOf(4), 1);
}

TEST(MixerAudioBackend, StopFreesTheChannel) {
    Stage s;
    auto& gun = s.Source("Gun", s.shot.get());
    gun.Play();
    ASSERT_EQ(s.On(1).sound, 0);
    gun.Stop();
    EXPECT_EQ(s.On(1).sound, -1);
    EXPECT_EQ(s.backend->ChannelOf(1), -1);
    // The system's clock ends a non-looping clip: its channel is halted then too.
    gun.Play();
    // Three frames make 0.375 s, past the clip's 0.25 s. The fake never ends a sound by itself, so
    // the halt has to come from the system's clock.
    for (int i = 0; i < 3; ++i)
        s.world.Frame(0.125f);
    EXPECT_FALSE(gun.IsPlaying());
    EXPECT_EQ(s.On(1).sound, -1);
}

TEST(MixerAudioBackend, ListenerPauseHoldsEveryChannelAndKeepsOwnPauses) {
    Stage s;
    auto& radio = s.Source("Radio", s.theme.get(), true);
    auto& gun = s.Source("Gun", s.shot.get());
    auto& engine = s.Source("Engine", s.hum.get(), true);
    radio.Play();
    gun.Play();
    engine.Play();
    engine.Pause();
    s.audio->SetPaused(true);
    // Channel 0 holds the radio, 1 the shot and 2 the engine, which its source had paused already.
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(s.On(c).paused) << c;
    // A sound started during the pause starts held.
    gun.PlayOneShot(s.shot.get());
    // Channel 3 is the last free one. The sound is given to the device already paused, so none of
    // it is heard before the hold.
    EXPECT_TRUE(s.On(3).paused);
    EXPECT_EQ(s.On(3).sound, s.On(1).sound) << "the shot";
    // Unpausing a source under the listener pause keeps it held until the listener resumes.
    engine.UnPause();
    EXPECT_TRUE(s.On(2).paused);
    // Paused again so that the resume below has to tell the two kinds of pause apart: a channel
    // runs only when neither its source nor the listener holds it.
    engine.Pause();
    s.audio->SetPaused(false);
    EXPECT_FALSE(s.On(0).paused);
    EXPECT_FALSE(s.On(1).paused);
    EXPECT_TRUE(s.On(2).paused) << "paused by its source";
    EXPECT_FALSE(s.On(3).paused);
    engine.UnPause();
    EXPECT_FALSE(s.On(2).paused);
}

TEST(MixerAudioBackend, AWrongRecipePlaysSilentWithOneWarning) {
    Stage s;
    // "half" is no number, so the recipe cannot be parsed and there are no samples to load.
    auto bad = Clip("Broken", 0.5f, "tone 440 half");
    auto& source = s.Source("Speaker", bad.get());
    source.Play();
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "the clock runs as for any clip";
    EXPECT_EQ(s.device->plays, 0);
    EXPECT_TRUE(s.device->loaded.empty());
    // Two plays, one line: the failure is reported once for the clip, not at each play.
    ASSERT_EQ(s.world.Log().Lines().size(), 1u);
    EXPECT_EQ(
        s.world.Log().Lines()[0].text,
        "audio clip 'Broken': recipe token 3 \"half\": expected a duration in seconds (a number more than 0) "
        "for \"tone\"; it plays silent");
}

TEST(MixerAudioBackend, ARefusingDeviceIsReportedOnce) {
    Stage s;
    s.device->refusePlays = true;
    auto& gun = s.Source("Gun", s.shot.get());
    gun.Play();
    gun.PlayOneShot(s.shot.get());
    // A refused voice holds no channel, so the channel stays free for others.
    EXPECT_EQ(s.backend->ChannelOf(1), -1);
    ASSERT_EQ(s.world.Log().Lines().size(), 1u);
    EXPECT_EQ(s.world.Log().Lines()[0].text, "the audio device refused to play 'Shot'");
}

TEST(MixerAudioBackend, ASingleChannelDeviceSharesItsChannel) {
    // With one channel there is none to set aside, so music and effects both use channel 0.
    Stage s(1);
    auto& gun = s.Source("Gun", s.shot.get());
    s.Source("Radio", s.theme.get(), true).Play();
    gun.PlayOneShot(s.shot.get());
    // Handle 1 is the shot. It takes the channel although the music there loops, since no other
    // one exists.
    EXPECT_EQ(s.On(0).sound, 1);
    EXPECT_EQ(s.backend->ChannelOf(1), -1);
}

} // namespace
} // namespace engine
