/*
 * Ties an audio source to a particle flash through ShotSound and counts the plays of both. A sound
 * belongs to a new play of the flash, noticed when the world runs a frame, and not to each call of
 * Play.
 */
#include "packages/effects/ShotSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ShotSoundTest, EachPlayOfTheFlashIsHeardOnce) {
    engine::World world;
    world.AddSystem(std::make_unique<engine::AudioSystem>());
    world.AddSystem(std::make_unique<engine::ParticleSimulation>());
    engine::AudioClip bang;
    bang.SetName("Bang");
    bang.length = 0.1f;
    engine::GameObject& muzzle = world.CreateObject("Muzzle");
    auto& flash = muzzle.AddComponent<engine::ParticleSystem>();
    flash.duration = 0.05f;
    flash.looping = false;
    // Off here and on the source, so the first frame must leave the count at zero.
    flash.playOnAwake = false;
    flash.shape.type = engine::ParticleShapeType::Point;
    auto& source = muzzle.AddComponent<engine::AudioSource>();
    source.clip = &bang;
    source.playOnAwake = false;
    auto& shot = muzzle.AddComponent<effects::ShotSound>();
    shot.shots = &flash;
    shot.sound = &source;
    world.Frame(0.02f);
    EXPECT_EQ(0, source.Plays());

    flash.Play();
    world.Frame(0.02f);
    EXPECT_EQ(1, source.Plays());
    flash.Play(); // still emitting: not a new shot
    world.Frame(0.02f);
    // Carries the flash well past its 0.05 s, so that the next Play starts a new shot.
    world.Frame(0.1f);
    EXPECT_EQ(1, source.Plays());
    flash.Play();
    world.Frame(0.02f);
    EXPECT_EQ(2, source.Plays());
    // Play was called three times, but the call made during emission did not count.
    EXPECT_EQ(2, flash.Plays());
    EXPECT_TRUE(world.Log().Lines().empty());
}

} // namespace
