/*
 * Checks how clip entries written as JSON become AudioClip objects, and how the clip kind is
 * hooked into a world's asset library. The first two tests call FromJson directly: a good entry
 * gives a clip, a bad one gives null and a message in the caller's error string. The last test
 * goes the long way round, from RegisterAudioTypes through a library load to a lookup by name, so
 * it also covers the context the loader puts in front of the clip's own message.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AudioClip, ReadsItsEntry) {
    std::string error;
    auto clip = AudioClip::FromJson(
        {{"name", "CountDown"}, {"length", 0.2}, {"loop", true}, {"recipe", "tone 440 0.2"}}, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "CountDown");
    EXPECT_FLOAT_EQ(clip->length, 0.2f);
    EXPECT_TRUE(clip->loop);
    EXPECT_EQ(clip->recipe, "tone 440 0.2");

    // Zero is a legal length, and a name with a length is a complete entry. The checks below pin
    // what the omitted fields fall back to.
    auto silent = AudioClip::FromJson({{"name", "Gap"}, {"length", 0}}, error);
    ASSERT_TRUE(silent) << error;
    EXPECT_FALSE(silent->loop);
    EXPECT_EQ(silent->recipe, "");
    EXPECT_EQ(silent->gain, 1.0f);
    EXPECT_FALSE(silent->music);

    auto music = AudioClip::FromJson({{"name", "Theme"},
                                      {"length", 2},
                                      {"gain", 0.25},
                                      {"music", true},
                                      {"recipe", "notes 0.5 C4 E4 G4 C5"}},
                                     error);
    ASSERT_TRUE(music) << error;
    // 0.25 has an exact binary form, so plain equality holds here, while 0.2 above needs the
    // tolerant float comparison.
    EXPECT_EQ(music->gain, 0.25f);
    EXPECT_TRUE(music->music);

    // A list of texts is stored as one recipe, its layers joined with " | ", the same separator a
    // single text may contain.
    auto layered = AudioClip::FromJson(
        {{"name", "Chord"}, {"length", 1}, {"recipe", {"tone C4 1", "tone E4 1"}}}, error);
    ASSERT_TRUE(layered) << error;
    EXPECT_EQ(layered->recipe, "tone C4 1 | tone E4 1");
}

TEST(AudioClip, BadEntriesNameTheField) {
    // Messages are compared whole, so a change of wording, or a new entry field or recipe word,
    // has to be repeated here. Recipe tokens count from 1: in "tone 440 1 bang" the fourth is
    // "bang". A recipe may not outlast its clip, hence 0.25 s against 0.2 s is refused.
    const std::vector<std::pair<Json, std::string>> cases = {
        {{{"name", "A"}}, "audio clip 'A' needs a length in seconds"},
        {{{"name", "A"}, {"length", -1}}, "length: expected seconds (a number, 0 or more), got number -1"},
        {{{"name", "A"}, {"length", "1s"}},
         "length: expected seconds (a number, 0 or more), got string \"1s\""},
        {{{"name", "A"}, {"length", 1}, {"loop", 1}}, "loop: expected true or false, got number 1"},
        {{{"name", "A"}, {"length", 1e30}}, "length: expected at most 600 seconds, got number 1e+30"},
        {{{"name", "A"}, {"length", 1}, {"recipe", 440}},
         "recipe: expected a text, or a list of texts (one layer each), got number 440"},
        {{{"name", "A"}, {"length", 1}, {"recipe", {"tone 440 1", 2}}},
         "recipe: expected a text, or a list of texts (one layer each), got array [\"tone 440 1\",2]"},
        {{{"name", "A"}, {"length", 1}, {"volume", 1}},
         "an audio clip has no field 'volume' (name, length, loop, gain, music, recipe)"},
        {{{"name", "A"}, {"length", 1}, {"gain", 1.5}}, "gain: expected a level from 0 to 1, got number 1.5"},
        {{{"name", "A"}, {"length", 1}, {"music", "yes"}},
         "music: expected true or false, got string \"yes\""},
        {{{"name", "A"}, {"length", 1}, {"recipe", "tone 440 1 bang"}},
         "audio clip 'A': recipe token 4 \"bang\": not a sound or a setting (tone, sweep, noise, rest, "
         "notes, wave, "
         "gain, attack, decay, release, lowpass, at, repeat, |)"},
        {{{"name", "A"}, {"length", 0.2}, {"recipe", "tone 440 0.25"}},
         "audio clip 'A': its recipe lasts 0.25 s, longer than its length 0.2 s"},
        {{{"length", 1}}, "an audio clip needs a name"},
        {Json("A"), "an audio clip must be an object, got string \"A\""},
    };
    for (const auto& [entry, expected] : cases) {
        SCOPED_TRACE(entry.dump());
        // Declared inside the loop so that a message left by the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_EQ(AudioClip::FromJson(entry, error), nullptr);
        EXPECT_EQ(error, expected);
    }
}

TEST(AudioTypes, RegistersTheSourceAndTheClipKind) {
    World world;
    auto& library = world.AddSystem(std::make_unique<AssetLibrary>());
    RegisterAudioTypes(world);
    RegisterAudioTypes(world); // twice is harmless
    const TypeInfo* source = world.Types().Find("AudioSource");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->FindField("isPlaying")->readOnly);
    EXPECT_NE(source->FindOperation("Play"), nullptr);
    // The kind is registered in the singular, while the file lists its entries under the plural
    // key "audioclips".
    ASSERT_TRUE(library.HasKind("audioclip"));
    std::string error;
    ASSERT_TRUE(
        library.LoadText(R"({"audioclips": [{"name": "Horn", "length": 1.5, "recipe": "tone 220 1.5"}]})",
                         "sounds.json", error))
        << error;
    auto* horn = library.Find<AudioClip>("Horn");
    ASSERT_NE(horn, nullptr);
    EXPECT_FLOAT_EQ(horn->length, 1.5f);

    // A wrong recipe refuses the file, naming the file, the entry, the clip and the token.
    EXPECT_FALSE(
        library.LoadText(R"({"audioclips": [{"name": "Beep", "length": 0.1, "recipe": "tone 440 O.1"}]})",
                         "sounds.json", error));
    // Searching for a part leaves the loader free to add text around it. Token 3 is "O.1", written
    // with a letter O, so it does not read as a number.
    EXPECT_NE(error.find("sounds.json: audioclips[0] \"Beep\": audio clip 'Beep': recipe token 3 \"O.1\""),
              std::string::npos)
        << error;
    // The refused load must leave no clip behind under that name.
    EXPECT_EQ(library.Find<AudioClip>("Beep"), nullptr);
}

} // namespace
} // namespace engine
