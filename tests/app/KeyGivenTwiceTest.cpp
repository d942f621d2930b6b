// A key written twice in one object is refused by every reader of a JSON file the game reads,
// with the file and the line and column of the second one, so the designer finds the slip.
#include "app/BuildTable.h"
#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneFile.h"
#include "engine/store/SettingsStore.h"
#include "game/services/ServicesConfig.h"
#include "tests/app/TempDir.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using ::testing::HasSubstr;

// One reader with a file it must refuse. The reader's text picks the branch in Refusal and also
// names the test, so the two spellings have to stay equal.
struct KeyTwice {
    const char* reader;
    const char* file; // its name in the temp directory
    std::string text;
    std::string expected; // in the message
};

// The reader's message for `file`, or "" when it took the file.
std::string Refusal(const KeyTwice& c, const std::filesystem::path& file) {
    std::string error;
    const std::string reader = c.reader;
    if (reader == "scene") {
        engine::World world;
        // An empty result means the file was taken. The test asserts on that before it looks at
        // the words of the message.
        return engine::SceneFile::Read(world, file, error) ? "" : error;
    }
    if (reader == "assets") {
        engine::AssetLibrary assets;
        return assets.LoadFile(file, error) ? "" : error;
    }
    if (reader == "template") {
        engine::AssetLibrary assets;
        // This reader takes a directory, so it gets the file's parent. The case writes into
        // prefabs/, which keeps the template in a folder of its own.
        return assets.LoadTemplates(file.parent_path(), error) ? "" : error;
    }
    if (reader == "build table") {
        std::vector<engine::SceneEntry> scenes;
        return BuildTable::Load(file, scenes, error) ? "" : error;
    }
    if (reader == "service config")
        return ServicesConfig::Load(file, error) ? "" : error;
    // The settings store hands back no error and complains to its logger, so the log's lines are
    // joined into the message. The "profile" case ends up here, as would any reader name that
    // matches no branch above. The log comes before the store, which is given a pointer to it.
    engine::Logger log;
    engine::SettingsStore store({file, &log});
    std::string all;
    for (const auto& line : log.Lines())
        all += line.text + "\n";
    return all;
}

// GoogleTest finds this by argument-dependent lookup and prints the reader's name for a failing
// case instead of its raw bytes.
void PrintTo(const KeyTwice& c, std::ostream* os) {
    *os << c.reader;
}

class KeyGivenTwiceTest : public ::testing::TestWithParam<KeyTwice> {};

TEST_P(KeyGivenTwiceTest, IsRefusedWithTheFileAndTheLine) {
    const KeyTwice& c = GetParam();
    test::TempDir dir;
    const auto file = dir.Write(c.file, c.text);
    const std::string error = Refusal(c, file);
    ASSERT_FALSE(error.empty()) << c.reader << " took the file";
    // Only a part is compared, because the temp directory in front of the file name differs from
    // run to run.
    EXPECT_THAT(error, HasSubstr(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, KeyGivenTwiceTest,
    ::testing::Values(
        KeyTwice{"scene", "Bad.json",
                 "{\n  \"name\": \"Bad\",\n  \"objects\": [\n    {\"id\": \"a\", \"name\": \"A\",\n"
                 "     \"layer\": 1, \"layer\": 2}\n  ]\n}\n",
                 "Bad.json:5:18: the key \"layer\" is given twice in one object"},
        KeyTwice{"assets", "assets.json",
                 "{\n  // shared looks\n  \"materials\": [],\n  \"materials\": []\n}\n",
                 "assets.json:4:3: the key \"materials\" is given twice"},
        KeyTwice{"template", "prefabs/Crate.json",
                 "{\"id\": \"crate\",\n \"name\": \"Crate\",\n \"tag\": \"A\", \"tag\": \"B\"}\n",
                 "Crate.json:3:14: the key \"tag\" is given twice"},
        KeyTwice{"build table", "build.json",
                 "{\"scenes\": [\n  {\"index\": 0, \"name\": \"A\", \"file\": \"A.json\", \"file\": "
                 "\"B.json\"}\n]}\n",
                 "build.json:2:47: the key \"file\" is given twice"},
        KeyTwice{"service config", "services.json", "{\n\n\n   \"a\\\"b\": 1, \"a\\\"b\": 2}\n",
                 "services.json:4:15: the key \"a\\\"b\" is given twice"},
        KeyTwice{"profile", "settings.json", "{\n  \"coins\": 1,\n  \"coins\": 2\n}\n",
                 "\"coins\" appears twice (the second at line 3, column 3)"}),
    [](const ::testing::TestParamInfo<KeyTwice>& param) {
        // GoogleTest allows only letters, digits and underscores in test names, so "build table"
        // becomes build_table.
        std::string name = param.param.reader;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

} // namespace
} // namespace app
