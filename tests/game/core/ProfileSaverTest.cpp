/*
 * Checks when profile changes reach the file if flushes are gathered up. A component makes a
 * hundred and one changes in one frame of a world that runs ProfileSaver as a system, and reads
 * the file before its Update ends. The test then reads the file after the frame, and once more
 * after a change made between frames and followed by a call to OnSceneLoadPoint.
 */
#include "game/core/ProfileSaver.h"

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "tests/engine/store/ScratchDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::SettingsStore;

// Drags the music slider across its range in one frame, as a finger can, and notes what
// the device held meanwhile.
class SliderDrag : public engine::Component {
public:
    static constexpr const char* TypeName = "SliderDrag";
    void Update() override {
        if (done)
            return;
        done = true;
        SettingsStore& store = Preferences::Store();
        for (int step = 0; step <= 100; ++step) {
            store.SetFloat("Music", static_cast<float>(step) / 100.0f);
            store.Flush();
            Preferences::Instance()->Coins(step);
        }
        onDeviceDuringTheFrame = SettingsStore({store.File(), nullptr}).GetFloat("Music", -1.0f);
    }
    bool done = false;
    // Three values tell the outcomes apart: -2 means Update never ran, -1 that the file had no
    // Music key, and 0.5 that the file still held the value from before the frame.
    float onDeviceDuringTheFrame = -2.0f;
};

TEST(ProfileSaverTest, AFrameOfManyChangesIsOneSaveOnTheDeviceByTheEndOfThatFrame) {
    SettingsStore* const earlier = Preferences::HasStore() ? &Preferences::Store() : nullptr;
    engine::test::ScratchDir dir;
    SettingsStore::Settings settings{dir / "settings.json", nullptr};
    settings.coalesceFlushes = true;
    {
        SettingsStore store(settings);
        store.SetFloat("Music", 0.5f);
        store.Flush();
        // With coalesceFlushes on, Flush leaves the save pending. This call puts 0.5 in the file,
        // so the read during the frame has a known old value to find.
        store.CommitPending();
        Preferences::UseStore(&store);

        engine::World world;
        world.AddSystem(std::make_unique<ProfileSaver>());
        SliderDrag& drag = world.CreateObject("slider").AddComponent<SliderDrag>();
        world.Frame(1.0f / 60.0f);

        EXPECT_EQ(drag.onDeviceDuringTheFrame, 0.5f) << "no save per step";
        EXPECT_FALSE(store.SavePending());
        SettingsStore later({settings.file, nullptr});
        EXPECT_EQ(later.GetFloat("Music"), 1.0f) << "on the device when the frame ends";
        EXPECT_EQ(later.GetInt("coins"), 100);

        // A change made between frames (a click) is saved before a scene load takes effect.
        Preferences::Instance()->Coins(7);
        ProfileSaver().OnSceneLoadPoint(world);
        EXPECT_EQ(SettingsStore({settings.file, nullptr}).GetInt("coins"), 7);
        // The store is destroyed at the end of this block, so Preferences must let go of it first.
        Preferences::UseStore(nullptr);
    }
    Preferences::UseStore(earlier);
}

} // namespace
