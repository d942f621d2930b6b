#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Writes down what it is asked to do, one line a call.
struct CallLog final : AudioBackend {
    std::vector<std::string>* lines;
    explicit CallLog(std::vector<std::string>& out) : lines(&out) {}
    void Start(VoiceId id, const AudioClip& clip, float volume, bool loop) override {
        lines->push_back("start " + std::to_string(id) + " " + clip.Name() + " " + std::to_string(volume) +
                         (loop ? " loop" : ""));
    }
    void Stop(VoiceId id) override { lines->push_back("stop " + std::to_string(id)); }
    void SetPaused(VoiceId id, bool paused) override {
        lines->push_back("pause " + std::to_string(id) + (paused ? " on" : " off"));
    }
    void SetVolume(VoiceId id, float volume) override {
        lines->push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
    }
    void SetListenerPaused(bool paused) override {
        lines->push_back(paused ? "listener on" : "listener off");
    }
};

std::unique_ptr<AudioClip> Clip(std::string name, float length) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->length = length;
    return clip;
}

// A sound device that opens after the game started (the window shows its first frame
// before the device is asked for) takes over the voices already playing.
TEST(AudioSystemBackend, AnotherBackendTakesOverThePlayingVoicesAsTheyWere) {
    auto music = Clip("music", 10.0f);
    auto horn = Clip("horn", 5.0f);
    // The logs and clips outlive the world: its audio stops every voice as it goes.
    std::vector<std::string> before, after;
    World world;
    auto& audio = world.AddSystem(std::make_unique<AudioSystem>(std::make_unique<CallLog>(before)));
    auto& band = world.CreateObject("Band").AddComponent<AudioSource>();
    band.clip = music.get();
    band.loop = true;
    band.SetVolume(0.5f);
    band.Play();
    auto& truck = world.CreateObject("Truck").AddComponent<AudioSource>();
    truck.clip = horn.get();
    truck.Play();
    truck.Pause();
    world.Frame(0.25f);
    world.Frame(0.25f);
    const double bandTime = band.PlaybackTime();
    before.clear();

    audio.UseBackend(std::make_unique<CallLog>(after));
    EXPECT_EQ(before, (std::vector<std::string>{"stop 1", "stop 2"}));
    EXPECT_EQ(after, (std::vector<std::string>{"start 1 music 0.500000 loop", "start 2 horn 1.000000",
                                               "pause 2 on"}));
    // The game's clock goes on where it was.
    EXPECT_EQ(band.PlaybackTime(), bandTime);
    EXPECT_TRUE(band.IsPlaying());
    EXPECT_FALSE(truck.IsPlaying());
    after.clear();
    band.Stop();
    EXPECT_EQ(after, (std::vector<std::string>{"stop 1"}));
}

TEST(AudioSystemBackend, TheListenerPauseCarriesOverAndNullIsSilence) {
    auto music = Clip("music", 10.0f);
    // The logs and clips outlive the world: its audio stops every voice as it goes.
    std::vector<std::string> first, second;
    World world;
    auto& audio = world.AddSystem(std::make_unique<AudioSystem>(std::make_unique<CallLog>(first)));
    auto& band = world.CreateObject("Band").AddComponent<AudioSource>();
    band.clip = music.get();
    band.Play();
    audio.SetPaused(true);
    audio.UseBackend(std::make_unique<CallLog>(second));
    EXPECT_EQ(second, (std::vector<std::string>{"listener on", "start 1 music 1.000000"}));
    first.clear();
    second.clear();
    audio.UseBackend(nullptr);
    EXPECT_EQ(second, (std::vector<std::string>{"stop 1"}));
    EXPECT_TRUE(first.empty());
    audio.SetPaused(false); // a backend let go of hears nothing more
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(audio.Playing().size(), 1u);
}

} // namespace
} // namespace engine
