// The real SDL_mixer path on SDL's dummy audio driver: it mixes in real time without a
// sound card, and the device's level meter hears what would reach the speakers.
#include "engine/audio/SdlMixerDevice.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace engine {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name's pointer, so the name must outlive the object, as a literal does. The old
    // value is copied, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, not left empty. Nested scopes on
        // one name undo in reverse order.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The loudest sample of the next `frames` frames mixed, after letting the mixes already
// under way go by. Waits for the audio thread, at most a few seconds.
float Listen(SdlMixerDevice& device, std::int64_t frames = 4096) {
    auto heard = [&device](std::int64_t wanted) {
        SdlMixerDevice::Heard total;
        // The time limit turns a stalled audio thread into a failed EXPECT below instead of a test
        // that hangs.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (total.frames < wanted && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Each call yields what was mixed since the one before, so frames are added up and the
            // peak is the largest of the pieces.
            const SdlMixerDevice::Heard more = device.TakeHeard();
            total.frames += more.frames;
            total.peak = std::max(total.peak, more.peak);
        }
        EXPECT_GE(total.frames, wanted) << "the audio thread stopped mixing";
        return total.peak;
    };
    // Drops what the meter gathered so far, then 2048 more frames that may still carry the state
    // before the last change. Only what follows is measured: by default 4096 frames, about 93 ms
    // at 44100 Hz.
    device.TakeHeard();
    heard(2048);
    return heard(frames);
}

struct DummyOutput : testing::Test {
    // A member, so the variable is set before the test body opens a device and is restored after
    // the body's own objects are gone.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(DummyOutput, OpensOnceAtATime) {
    std::string error;
    auto device = SdlMixerDevice::Open({}, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->DriverName(), "dummy");
    EXPECT_EQ(device->SampleRate(), 44100);
    EXPECT_EQ(device->Channels(), 32);
    EXPECT_EQ(SdlMixerDevice::Open({}, error), nullptr);
    EXPECT_EQ(error, "the audio device is open already");
    // Destroying the device is what lets the next Open succeed.
    device.reset();
    EXPECT_TRUE(SdlMixerDevice::Open({22050, 8, 512}, error)) << error;
}

TEST_F(DummyOutput, RefusesSettingsThatCannotWork) {
    std::string error;
    EXPECT_EQ(SdlMixerDevice::Open({44100, 0, 1024}, error), nullptr);
    EXPECT_EQ(error, "audio device settings need a positive sample rate, channel count and buffer size");
}

TEST_F(DummyOutput, OpenSaysWhichOutputItUses) {
    Logger log;
    auto backend = MixerAudioBackend::Open(log);
    // Tells the real backend from the silent one, which Open returns when there is no output.
    EXPECT_NE(dynamic_cast<MixerAudioBackend*>(backend.get()), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "sound on dummy: 44100 Hz, 32 channels");
}

// Does not use the fixture, since it needs a driver name that SDL does not know.
TEST(NoSoundOutput, FallsBackToSilenceWithOneLogLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Logger log;
    auto backend = MixerAudioBackend::Open(log);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // rfind from position 0 tests for a prefix. The rest of the line is the reason given for the
    // failure and is left open.
    EXPECT_EQ(log.Lines()[0].text.rfind("sound is off, the game plays silently: no audio driver: ", 0), 0u)
        << log.Lines()[0].text;
    // The device is free again for a later try.
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    std::string error;
    EXPECT_TRUE(SdlMixerDevice::Open({}, error)) << error;
}

TEST_F(DummyOutput, HearsTheSourceVolumeTimesTheClipGainAndNothingDuringTheListenerPause) {
    std::string error;
    auto opened = SdlMixerDevice::Open({}, error);
    ASSERT_TRUE(opened) << error;
    // Refers to the device itself, so it stays good after the pointer is moved into the backend,
    // as long as the world lives.
    SdlMixerDevice& device = *opened;
    World world;
    auto& audio = world.AddSystem(
        std::make_unique<AudioSystem>(std::make_unique<MixerAudioBackend>(std::move(opened), world.Log())));
    AudioClip hum;
    hum.SetName("Hum");
    hum.length = 1.0f;
    hum.loop = true;
    hum.gain = 0.5f;
    // 1000 whole cycles fill the 1 s clip, so the loop has no jump at its seam that could disturb
    // the peak.
    hum.recipe = "gain 0.8 tone 1000 1";
    auto& source = world.CreateObject("Engine").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    source.clip = &hum;

    EXPECT_EQ(Listen(device), 0.0f) << "nothing plays yet";
    source.SetVolume(0.5f);
    source.Play();
    // Recipe gain 0.8 x clip gain 0.5 x source volume 0.5 gives 0.2; at full source volume it is
    // 0.4.
    EXPECT_NEAR(Listen(device), 0.8f * 0.5f * 0.5f, 0.01f);
    source.SetVolume(1.0f);
    EXPECT_NEAR(Listen(device), 0.8f * 0.5f, 0.01f);

    audio.SetPaused(true);
    EXPECT_EQ(Listen(device), 0.0f);
    audio.SetPaused(false);
    EXPECT_NEAR(Listen(device), 0.4f, 0.01f);

    source.Stop();
    EXPECT_EQ(Listen(device), 0.0f);
    // Nothing was logged, so neither the recipe nor the device caused a warning.
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST_F(DummyOutput, AOneShotEndsByItself) {
    std::string error;
    auto opened = SdlMixerDevice::Open({}, error);
    ASSERT_TRUE(opened) << error;
    SdlMixerDevice& device = *opened;
    Logger log;
    // Used without an AudioSystem, so no game clock can stop the voice: its end has to come from
    // the mixer.
    MixerAudioBackend backend(std::move(opened), log);
    AudioClip click;
    click.SetName("Click");
    click.length = 0.05f;
    click.recipe = "gain 0.5 tone 1500 0.05";
    backend.Start(1, click, 1.0f, false);
    EXPECT_TRUE(device.IsSounding(backend.ChannelOf(1)));
    Listen(device, 44100 / 10); // 0.1 s: twice the click
    EXPECT_FALSE(device.IsSounding(backend.ChannelOf(1)));
    EXPECT_EQ(Listen(device), 0.0f);
}

} // namespace
} // namespace engine
