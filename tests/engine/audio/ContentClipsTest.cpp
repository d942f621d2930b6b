// The game's own clips, as content/assets.json and the files of content/assets/ declare them: each one loads,
// synthesizes, stays under full scale, can be heard, and the loops meet themselves.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The build has to define IRONSHIFT_CONTENT_DIR as something a path can be made from. The folder
// of further files is derived from this path too.
const std::filesystem::path AssetsFile = std::filesystem::path(IRONSHIFT_CONTENT_DIR) / "assets.json";

struct GameClips : testing::Test {
    World world;
    // Needs world to be built first, as its initializer adds the system there. The world then owns
    // the library, and this is just a reference into it.
    AssetLibrary& library = world.AddSystem(std::make_unique<AssetLibrary>());

    // The files' other sections belong to other modules: only the clips are read here.
    void SetUp() override {
        // Runs after the member initializer has added the library and before any text is loaded
        // into it.
        RegisterAudioTypes(world);
        ReadClips(AssetsFile, true);
        const auto more = AssetsFile.parent_path() / "assets";
        // The folder is optional: is_directory is false for a missing path. The iterator's order
        // is unspecified, so no file may count on being read after another.
        if (std::filesystem::is_directory(more))
            for (const auto& entry : std::filesystem::directory_iterator(more))
                if (entry.path().extension() == ".json")
                    ReadClips(entry.path(), false);
    }
    void ReadClips(const std::filesystem::path& path, bool required) {
        std::ifstream file(path);
        // A failed ASSERT leaves this helper alone, so SetUp goes on to the next file. The fatal
        // failure is still recorded, and gtest then skips the test body.
        ASSERT_TRUE(file) << path;
        // The files may hold comments, as every content file may.
        const Json document = Json::parse(file, nullptr, true, true);
        // Just assets.json must have the section; a file of the folder without it is skipped.
        ASSERT_TRUE(document.contains("audioclips") || !required) << path;
        if (!document.contains("audioclips"))
            return;
        std::string error;
        ASSERT_TRUE(
            library.LoadText(Json{{"audioclips", document["audioclips"]}}.dump(), path.string(), error))
            << error;
    }
    std::vector<const AudioClip*> All() const {
        std::vector<const AudioClip*> clips;
        for (const std::string& name : library.Names(AudioClip::AssetKind))
            clips.push_back(library.Find<AudioClip>(name));
        return clips;
    }
};

TEST_F(GameClips, EverySoundTheGameNeedsIsThere) {
    // EXPECT rather than ASSERT, so that one run names every clip that is missing.
    for (const char* name : {"RobotGun", "RifleShot", "TruckGun", "MissileLaunch", "SoldierDeath",
                             "TurretBlast", "CreatureDeath", "WaterJet"})
        EXPECT_NE(library.Find<AudioClip>(name), nullptr) << name;
    for (const char* name : {"EngineHum", "GunShot", "Punch", "Kick", "Explosion", "Footstep", "CountDown",
                             "UiClick", "LevelComplete", "LevelFailed", "GameplayMusic"})
        EXPECT_NE(library.Find<AudioClip>(name), nullptr) << name;
    const AudioClip* music = library.Find<AudioClip>("GameplayMusic");
    // Fatal, because the next lines read through the pointer.
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->music);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(library.Find<AudioClip>("EngineHum")->loop);
}

TEST_F(GameClips, EachIsHeardWithoutClipping) {
    for (const AudioClip* clip : All()) {
        SCOPED_TRACE(clip->Name());
        std::vector<std::int16_t> pcm;
        std::string error;
        ASSERT_TRUE(SynthesizeClip(*clip, SynthesisRate, pcm, error)) << error;
        ASSERT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(clip->length * SynthesisRate)));
        int peak = 0;
        for (const std::int16_t v : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The synthesizer limits its mix to 32767 either way, so a peak below that shows that
        // nothing was cut off.
        EXPECT_LT(peak, 32767) << "clipped at full scale";
        // A quarter of full scale is 8191, and 20 * log10(1/4) is about -12 dB.
        EXPECT_GT(peak, 32767 / 4) << "quieter than -12 dB: raise the gains";
    }
}

TEST_F(GameClips, LoopsMeetThemselvesAtTheSeam) {
    std::size_t loops = 0;
    for (const AudioClip* clip : All()) {
        if (!clip->loop)
            continue;
        ++loops;
        SCOPED_TRACE(clip->Name());
        std::vector<std::int16_t> pcm;
        std::string error;
        ASSERT_TRUE(SynthesizeClip(*clip, SynthesisRate, pcm, error)) << error;
        ASSERT_GT(pcm.size(), 100u);
        // The step from the last sample back to the first is no rougher than 99 % of the
        // steps inside the clip: no click each time round.
        std::vector<int> steps;
        for (std::size_t i = 1; i < pcm.size(); ++i)
            steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
        // Puts the 99 % step in its place without sorting the rest. A clip of 44100 samples has
        // 44099 steps, and index 43658 is the one read.
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100),
                         steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), usual);
    }
    // Without a count the test would pass when no clip loops at all.
    EXPECT_GE(loops, 3u) << "the engine hum, the countdown and the music";
}

} // namespace
} // namespace engine
