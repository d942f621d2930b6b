/*
 * Checks the two inputs that decide what a run loads: the command line, read by Options::Parse,
 * and the build table of scenes, read by BuildTable::Load. Both fill an output argument and return
 * true, or return false with a message. Tables of bad input pin how those messages start or what
 * they contain, so a change of wording in either reader has to be matched here. The build table
 * tests write their files into a temp directory first.
 */
#include "app/Options.h"

#include "app/BuildTable.h"
#include "tests/app/TempDir.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Gives each flag a value other than its default, so a flag that is parsed but not stored fails
// here.
TEST(Options, ReadsEveryFlag) {
    Options o;
    std::string error;
    ASSERT_TRUE(Options::Parse({"--headless",
                                "--data-dir",
                                "/tmp/d",
                                "--scene",
                                "4",
                                "--script",
                                "s.txt",
                                "--report",
                                "r.json",
                                "--seed",
                                "42",
                                "--fps",
                                "30",
                                "--frames",
                                "100",
                                "--scene-file",
                                "4=levels/a.json",
                                "--scene-file",
                                "1=m.json",
                                "--content-dir",
                                "c",
                                "--level",
                                "4",
                                "--hash-every",
                                "600",
                                "--window",
                                "2340x1080"},
                               o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scene, 4);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.report, "r.json");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.frames, 100);
    // A repeated --scene-file adds an entry instead of replacing the last one, and the entries
    // keep the order of the command line: 4 stays before 1. The size check stops the test before
    // the indexing below could run past the end.
    ASSERT_EQ(o.sceneFiles.size(), 2u);
    EXPECT_EQ(o.sceneFiles[0], (std::pair<int, std::string>{4, "levels/a.json"}));
    EXPECT_EQ(o.sceneFiles[1], (std::pair<int, std::string>{1, "m.json"}));
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.level, 4);
    EXPECT_EQ(o.hashEvery, 600);
    // 2340x1080 is split at the x into width and height.
    EXPECT_EQ(o.windowWidth, 2340);
    EXPECT_EQ(o.windowHeight, 1080);
}

TEST(Options, DefaultsWithoutFlags) {
    Options o;
    std::string error;
    // An empty command line is valid and leaves the defaults in place.
    ASSERT_TRUE(Options::Parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.scene, 0);
    EXPECT_EQ(o.fps, 60);
    // Stays at -1 when no --frames is given, while a negative count typed by the user, such as -5,
    // is refused below.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
}

// The message is the beginning of the expected error, not the whole of it, so a case can leave out
// the tail.
struct BadFlags {
    std::vector<std::string> args;
    const char* message;
};

class RefusesFlags : public testing::TestWithParam<BadFlags> {};

TEST_P(RefusesFlags, WithOneLineNamingTheFlag) {
    Options o;
    std::string error;
    EXPECT_FALSE(Options::Parse(GetParam().args, o, error));
    // rfind with position 0 finds the text only at the very start, so the error has to open with
    // the flag at fault.
    EXPECT_EQ(error.rfind(GetParam().message, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Some cases have well-formed values and fail for another reason. 32x720 and 1280x9000 have the
// right shape but a size out of range, and --fps 3 is one below the lowest rate. --bot x comes
// with --frames so that only the seed is wrong, while --bot 3 has a good seed and lacks the frame
// count. --replay is refused together with --script or --record, although each is fine by itself.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusesFlags,
    testing::Values(
        BadFlags{{"--fly"}, "unknown flag '--fly'"}, BadFlags{{"--scene"}, "--scene: expected a value"},
        BadFlags{{"--scene", "-1"}, "--scene: expected a build index"},
        BadFlags{{"--scene", "two"}, "--scene: expected a build index"},
        BadFlags{{"--level", "0"}, "--level: expected a level number"},
        BadFlags{{"--fps", "0"}, "--fps: expected a whole number from 4 to 1000"},
        BadFlags{{"--fps", "3"}, "--fps: expected a whole number from 4 to 1000"},
        BadFlags{{"--fps", "60.5"}, "--fps: expected"},
        BadFlags{{"--window", "1280"}, "--window: expected WIDTHxHEIGHT"},
        BadFlags{{"--window", "1280x"}, "--window: expected WIDTHxHEIGHT"},
        BadFlags{{"--window", "32x720"}, "--window: expected WIDTHxHEIGHT"},
        BadFlags{{"--window", "1280x9000"}, "--window: expected WIDTHxHEIGHT"},
        BadFlags{{"--frames", "-5"}, "--frames: expected"},
        BadFlags{{"--hash-every", "0"}, "--hash-every: expected a whole number of frames"},
        BadFlags{{"--bot", "x", "--frames", "10"}, "--bot: expected a seed"},
        BadFlags{{"--bot", "3"}, "--bot: plays on its own for --frames N"},
        BadFlags{{"--replay", "a.jsonl", "--script", "s.txt"}, "--replay: plays a recorded session"},
        BadFlags{{"--replay", "a.jsonl", "--record", "b.jsonl"}, "--replay: a replay is not recorded again"},
        BadFlags{{"--seed", "x"}, "--seed: expected"}, BadFlags{{"--data-dir", ""}, "--data-dir: expected"},
        BadFlags{{"--scene-file", "4"}, "--scene-file: expected INDEX=PATH"},
        BadFlags{{"--scene-file", "=a.json"}, "--scene-file: expected INDEX=PATH"},
        BadFlags{{"--scene-file", "4="}, "--scene-file: expected INDEX=PATH"}));

// The file lists index 1 before index 0, so the result shows that the order comes from the indexes
// and not from the text.
TEST(BuildTable, ReadsTheScenesInIndexOrderWithFilesBesideTheTable) {
    test::TempDir dir;
    dir.Write("build.json", R"({"scenes": [
        {"index": 1, "name": "MainMenu", "file": "menu.json"},
        {"index": 0, "name": "Tap_to_play", "file": "splash.json"}]})");
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    ASSERT_TRUE(BuildTable::Load(dir / "build.json", scenes, error)) << error;
    // Must hold before the elements are read by position.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].name, "Tap_to_play");
    // A relative file name is joined to the directory of the table, not to the working directory.
    EXPECT_EQ(scenes[0].file, dir / "splash.json");
    EXPECT_EQ(scenes[1].buildIndex, 1);
    EXPECT_EQ(scenes[1].name, "MainMenu");
}

// With n scenes the indexes must lie in 0 to n-1 and none may repeat, which leaves no gaps. A
// table with one scene therefore accepts only 0, and its message says 0..0.
TEST(BuildTable, RefusesTablesThatCannotBeTheBuild) {
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if
    // narrowed to a signed one, so the message must show it as written. The real -1 has a case of
    // its own. Names must be unique as well as indexes, and an unknown key is an error rather than
    // being ignored.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not valid JSON"},
        {R"({"levels": []})", "expected {\"scenes\""},
        {R"({"scenes": [{"index": 1, "name": "A", "file": "a.json"}]})",
         "scenes[0]: index: 1 is outside 0..0"},
        {R"({"scenes": [{"index": 18446744073709551615, "name": "A", "file": "a.json"}]})",
         "scenes[0]: index: 18446744073709551615 is outside 0..0"},
        {R"({"scenes": [{"index": -1, "name": "A", "file": "a.json"}]})",
         "scenes[0]: index: -1 is outside 0..0"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 0, "name": "B", "file": "b.json"}]})",
         "scenes[1]: index: 0 is given twice"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 1, "name": "A", "file": "b.json"}]})",
         "scenes[1]: name: \"A\" is given twice"},
        {R"({"scenes": [{"index": 0, "name": "A"}]})", "scenes[0]: file: expected"},
        {R"({"scenes": [{"index": "0", "name": "A", "file": "a.json"}]})", "scenes[0]: index: expected"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json", "path": "x"}]})", "unknown key 'path'"},
    };
    test::TempDir dir;
    for (const auto& [text, message] : cases) {
        // Each case goes under the same file name, so the path expected at the start of the
        // message stays the same throughout.
        dir.Write("build.json", text);
        std::vector<engine::SceneEntry> scenes;
        std::string error;
        EXPECT_FALSE(BuildTable::Load(dir / "build.json", scenes, error)) << text;
        // The reason may stand anywhere in the message, but the next check wants the table's full
        // path at the very front.
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(error.rfind((dir / "build.json").string(), 0), 0u) << error;
    }
    std::vector<engine::SceneEntry> scenes;
    std::string error;
    // This file was not written, so the failure comes from reading it and not from its contents.
    EXPECT_FALSE(BuildTable::Load(dir / "missing.json", scenes, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace
} // namespace app
