#include "packages/vehicle/EngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct BandCase {
    int band, count;
    float revs, volume;
};

// Each band is loudest at its own revs and gone at its neighbours'; between two bands the two
// share the sound, so the pitch heard climbs with the speed.
TEST(EngineSoundTest, TheRevsCrossfadeBetweenTheTwoNearestBands) {
    const BandCase cases[] = {
        {0, 3, 0.0f, 1.0f},  {1, 3, 0.0f, 0.0f},  {2, 3, 0.0f, 0.0f},  // standing: idle only
        {0, 3, 0.25f, 0.5f}, {1, 3, 0.25f, 0.5f}, {2, 3, 0.25f, 0.0f}, // half way to the middle band
        {1, 3, 0.5f, 1.0f},  {0, 3, 0.5f, 0.0f},  {2, 3, 1.0f, 1.0f},  // the middle band, top speed
        {1, 3, 1.0f, 0.0f},  {2, 3, 1.5f, 1.0f},  {0, 3, -1.0f, 1.0f}, // revs held to 0..1
        {0, 1, 0.7f, 1.0f},  {1, 1, 0.7f, 0.0f},                       // one band plays alone
    };
    for (const auto& c : cases)
        EXPECT_NEAR(vehicle::EngineSound::BandVolume(c.band, c.count, c.revs), c.volume, 1e-5)
            << "band " << c.band << " of " << c.count << " at revs " << c.revs;
}

// The player's sound level reaches the bands as their volume before the first frame; the
// revs mix under it instead of writing over it (a muted player must not hear the engine).
TEST(EngineSoundTest, TheBandsMixUnderTheVolumeTheSceneGaveThem) {
    for (const float level : {0.4f, 0.0f}) {
        engine::World world;
        world.AddSystem(std::make_unique<engine::AudioSystem>());
        auto& idle = world.CreateObject("Idle").AddComponent<engine::AudioSource>();
        auto& high = world.CreateObject("High").AddComponent<engine::AudioSource>();
        idle.SetVolume(level);
        high.SetVolume(level);
        auto& sound = world.CreateObject("Truck").AddComponent<vehicle::EngineSound>();
        sound.bands = {&idle, &high};
        world.Frame(0.02f);
        world.Frame(0.02f);
        EXPECT_NEAR(level * sound.idleVolume, idle.Volume(), 0.011f) << "level " << level;
        EXPECT_EQ(0.0f, high.Volume()) << "level " << level;
    }
}

} // namespace
