/*
 * Pins down what callers of SettingsStore can rely on, using real files: typed values that survive
 * a reopen, the exact text of the file, defaults for absent or wrongly typed keys, and flushes
 * that write only changes. The usual path is to set values, flush, and open a second store on the
 * same file, so that the answers come from disk and not from memory. The later tests put unusable
 * files in place before opening, and expect them to be moved aside under a new name, reported once
 * and never overwritten. Log lines are counted exactly, so an additional message from the store
 * makes a test fail.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Logger.h"
#include "tests/engine/store/ScratchDir.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace engine {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

std::size_t CountLevel(const Logger& log, LogLevel level) {
    std::size_t count = 0;
    for (const auto& line : log.Lines())
        count += line.level == level ? 1 : 0;
    return count;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Every call reads the file afresh, but all stores opened this way write to the same log_, so
    // line counts add up over reopens within one test.
    SettingsStore Open() { return SettingsStore({file_, &log_}); }

    // Declared before file_, whose initializer uses it; members are initialized in the order of
    // declaration.
    ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "settings.json";
    Logger log_;
};

// --- Round trip and format ----------------------------------------------------------------

struct StoredValue {
    std::string key;
    // The alternative held here decides which setter and getter the test uses: 0 is stored as an
    // integer, 1.0f as a float.
    std::variant<int, float> value;
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopenWithTheirTypesAndExactBits) {
    // The floats are ones that a trip through text can easily change: 0.1f and 1/3 have no short
    // exact form, -0.0f can lose its sign, 16777216.0f looks like an integer, and the limits test
    // the ends of the range. The keys cover escapes, characters beyond ASCII and the empty string.
    const std::vector<StoredValue> values = {
        {"coins", 120},
        {"zero", 0},
        {"negative", -42},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"one", 1.0f},
        {"minus one", -1.0f},
        {"Music", 0.5f},
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float lowest", std::numeric_limits<float>::lowest()},
        {"float min normal", std::numeric_limits<float>::min()},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"big whole float", 16777216.0f},
        {"key with spaces", 7},
        {"Fahrzeug größe", 2},
        {"日本語のキー", 3.25f},
        {"emoji 🚚", 9},
        {"quote \" backslash \\ tab \t newline \n", 11},
        {"", 5},
        {"Vehicle12", 1},
    };
    {
        SettingsStore store = Open();
        for (const auto& v : values) {
            if (const int* i = std::get_if<int>(&v.value))
                store.SetInt(v.key, *i);
            else
                store.SetFloat(v.key, std::get<float>(v.value));
        }
        ASSERT_TRUE(store.Flush());
    }

    SettingsStore reopened = Open();
    for (const auto& v : values) {
        SCOPED_TRACE("key: " + v.key);
        EXPECT_TRUE(reopened.HasKey(v.key));
        if (const int* i = std::get_if<int>(&v.value)) {
            // No entry holds 12345, so a missing key or a value of the wrong type would show up as
            // this default.
            EXPECT_EQ(reopened.GetInt(v.key, 12345), *i);
        } else {
            float expected = std::get<float>(v.value);
            // Compares bits because -0.0f == 0.0f is true; a lost sign would go unnoticed with a
            // plain comparison.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat(v.key, 12345.0f)),
                      std::bit_cast<std::uint32_t>(expected));
        }
    }
    // 1.0 must come back as a float, not as the integer 1.
    EXPECT_EQ(reopened.GetInt("one", 77), 77);
    // Only errors are counted, as the deliberate wrong-type read just above logs a warning.
    EXPECT_EQ(CountLevel(log_, LogLevel::Error), 0u);
}

TEST_F(SettingsStoreTest, FileIsAFlatObjectWithSortedKeys) {
    SettingsStore store = Open();
    store.SetInt("coins", 120);
    store.SetFloat("Music", 0.5f);
    store.SetFloat("one", 1.0f);
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Flush());
    // Keys are sorted by byte value, so capitals come first: "Level", "Music", "coins", "one". The
    // float 1.0 keeps its ".0", which is what tells it from an integer when the file is read
    // again.
    EXPECT_EQ(ReadBytes(file_),
              "{\n  \"Level\": 3,\n  \"Music\": 0.5,\n  \"coins\": 120,\n  \"one\": 1.0\n}\n");
}

TEST_F(SettingsStoreTest, SettingAKeyToTheOtherTypeReplacesIt) {
    {
        SettingsStore store = Open();
        store.SetInt("volume", 1);
        store.SetFloat("volume", 0.75f);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore reopened = Open();
    // Had the integer survived, this read would give the default -1.0 instead of 0.75.
    EXPECT_EQ(reopened.GetFloat("volume", -1.0f), 0.75f);
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaultsWithoutNoise) {
    SettingsStore store = Open();
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetInt("level", 1), 1);
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetFloat("Music"), 0.0f);
    EXPECT_EQ(store.GetFloat("Sound", 0.5f), 0.5f);
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_EQ(store.File(), file_);
    // Neither opening nor flushing an untouched store creates a file.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(file_));
}

// --- Wrong-type reads and refused writes --------------------------------------------------------

TEST_F(SettingsStoreTest, ReadingTheWrongTypeGivesTheDefaultAndWarnsOncePerKey) {
    SettingsStore store = Open();
    store.SetFloat("Music", 0.5f);
    store.SetInt("coins", 120);

    // Three rounds stand for a game that reads its settings every frame: six wrong reads on two
    // keys must leave two warnings, one for each key.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(store.GetInt("Music", 9), 9);
        EXPECT_EQ(store.GetFloat("coins", 2.5f), 2.5f);
    }
    ASSERT_EQ(log_.Lines().size(), 2u);
    EXPECT_EQ(CountLevel(log_, LogLevel::Warning), 2u);
    const std::string& music = log_.Lines()[0].text;
    EXPECT_NE(music.find("\"Music\""), std::string::npos) << music;
    EXPECT_NE(music.find("float"), std::string::npos) << music;
    EXPECT_NE(music.find("integer"), std::string::npos) << music;
    const std::string& coins = log_.Lines()[1].text;
    EXPECT_NE(coins.find("\"coins\""), std::string::npos) << coins;
    EXPECT_NE(coins.find("integer"), std::string::npos) << coins;
    EXPECT_NE(coins.find("float"), std::string::npos) << coins;

    // The right-typed reads still work and stay quiet.
    EXPECT_EQ(store.GetFloat("Music"), 0.5f);
    EXPECT_EQ(store.GetInt("coins"), 120);
    EXPECT_EQ(log_.Lines().size(), 2u);
}

TEST_F(SettingsStoreTest, RefusedWritesLeaveTheStoreAsItWasAndSaySo) {
    struct Case {
        const char* name;
        std::string key;
        float value;
        const char* reason;
    };
    // The last case pairs its bad key with a valid value, so only the key can be the cause of the
    // refusal; the byte 0xff never occurs in UTF-8.
    const Case cases[] = {
        {"NaN", "Music", std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {"infinity", "Music", std::numeric_limits<float>::infinity(), "infinite"},
        {"minus infinity", "Music", -std::numeric_limits<float>::infinity(), "infinite"},
        {"key not UTF-8", "bad\xff key", 0.5f, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        Logger log;
        SettingsStore store({dir / "settings.json", &log});
        store.SetFloat("Music", 0.25f);
        ASSERT_TRUE(store.Flush());
        const std::string before = ReadBytes(dir / "settings.json");

        store.SetFloat(c.key, c.value);
        EXPECT_EQ(store.GetFloat("Music"), 0.25f);
        // In the first three cases the key is "Music", which must still be there with its old
        // value. In the last case the refused key must not have been added.
        EXPECT_EQ(store.HasKey(c.key), c.key == "Music");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        // A refused write is not a change, so this flush succeeds and leaves the file's bytes as
        // they were.
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(ReadBytes(dir / "settings.json"), before);
    }
}

// --- Deleting -----------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, DeleteKeyForgetsOneKey) {
    {
        SettingsStore store = Open();
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetFloat("c", 3.0f);
        // Puts "b" on disk first, so that the reopen below shows the deletion reaching the file
        // and not just the memory.
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("b");
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore reopened = Open();
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_FALSE(reopened.HasKey("b"));
    EXPECT_EQ(reopened.GetFloat("c"), 3.0f);
}

TEST_F(SettingsStoreTest, DeleteAllForgetsEveryKeyAndFlushesAnEmptyObject) {
    {
        SettingsStore store = Open();
        store.SetInt("level", 4);
        store.SetInt("Vehicle3", 1);
        store.SetFloat("Music", 0.5f);
        ASSERT_TRUE(store.Flush());
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_EQ(store.GetInt("level", 1), 1);
        ASSERT_TRUE(store.Flush());
    }
    // Deleting everything leaves a file with an empty object, not a missing file, and the next
    // store reads it without any message.
    EXPECT_EQ(ReadBytes(file_), "{}\n");
    SettingsStore reopened = Open();
    EXPECT_FALSE(reopened.HasKey("level"));
    EXPECT_FALSE(reopened.HasKey("Vehicle3"));
    EXPECT_FALSE(reopened.HasKey("Music"));
    EXPECT_TRUE(log_.Lines().empty());
}

// --- Flushing -----------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    SettingsStore store = Open();
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(std::filesystem::exists(file_));

    // With the file gone, a flush that still writes would bring it back.
    std::filesystem::remove(file_);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(file_));
    // Setting a key to the value it already has is no change, so the file stays missing; the 6
    // further down is one and brings it back.
    store.SetInt("coins", 5);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(file_));

    store.SetInt("coins", 6);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SettingsStore({file_, nullptr}).GetInt("coins"), 6);
}

TEST_F(SettingsStoreTest, FlushCreatesMissingDirectories) {
    const std::filesystem::path nested = dir_ / "a" / "b" / "settings.json";
    SettingsStore store({nested, &log_});
    store.SetInt("level", 2);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(SettingsStore({nested, nullptr}).GetInt("level"), 2);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SettingsStoreTest, FlushFailsWhenTheParentIsARegularFileAndRetriesLater) {
    const std::filesystem::path blocker = dir_ / "blocker";
    WriteBytes(blocker, "not a directory");
    const std::filesystem::path file = blocker / "settings.json";
    SettingsStore store({file, &log_});
    // A path that runs through a regular file counts as an absent profile on opening, so the
    // problem first shows at the flush.
    EXPECT_TRUE(log_.Lines().empty());
    store.SetInt("coins", 10);

    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].level, LogLevel::Error);
    const std::string& text = log_.Lines()[0].text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;

    // The change is still pending: once the way is clear the next flush writes it.
    std::filesystem::remove(blocker);
    // With the regular file gone, the flush can create `blocker` as a directory and write the
    // profile into it.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SettingsStore({file, nullptr}).GetInt("coins"), 10);
}

TEST_F(SettingsStoreTest, FlushFailsWhenTheRenameFailsAndLeavesNoTemporaryFile) {
    // Opened before the directory is made, since a store that finds a directory under the
    // profile's name at start moves it aside and the rename would then succeed.
    SettingsStore store = Open();
    std::filesystem::create_directory(file_); // something the new file cannot replace
    store.SetInt("coins", 10);

    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(log_.Lines().size(), 1u);
    const std::string& text = log_.Lines()[0].text;
    EXPECT_NE(text.find(file_.string()), std::string::npos) << text;
    EXPECT_NE(text.find("Is a directory"), std::string::npos) << text;
    // The prefix also matches names ending in ".tmp" and ".corrupt-...", so a leftover of either
    // kind would raise the count.
    EXPECT_EQ(dir_.Starting("settings.json").size(), 1u); // only the directory itself
}

TEST_F(SettingsStoreTest, FlushFailsInAReadOnlyDirectory) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into read-only directories";
    SettingsStore store = Open();
    store.SetInt("coins", 10);
    ::chmod(dir_.Path().c_str(), 0500);
    EXPECT_FALSE(store.Flush());
    ::chmod(dir_.Path().c_str(), 0700);
    // Permissions are given back before this first ASSERT, as a failing ASSERT leaves the test at
    // once and would skip the restore.
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_NE(log_.Lines()[0].text.find("Permission denied"), std::string::npos) << log_.Lines()[0].text;
    EXPECT_TRUE(store.Flush());
}

// --- Unusable files -----------------------------------------------------------------------------

// Checks that the one unusable file was kept aside intact, reported once, and that the store
// starts empty and writes a good file again.
void ExpectKeptAside(const ScratchDir& dir, const Logger& log, SettingsStore& store,
                     const std::string& reason) {
    // Expects a store that has just been opened, with a log used by nothing else. It also flushes
    // the store, so the profile's name is taken again afterwards.
    const std::filesystem::path file = dir / "settings.json";
    std::vector<std::filesystem::path> kept = dir.Starting("settings.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    const std::string& text = log.Lines()[0].text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    // The message must give both the original path and the new one, so that a player can find the
    // file that was kept.
    EXPECT_NE(text.find(kept[0].string()), std::string::npos) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;

    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    // Several of the broken files hold a valid "good" entry before the bad one. It must not be
    // loaded either: a file is taken whole or not at all.
    EXPECT_FALSE(store.HasKey("good"));

    // Unlike an untouched store with no file, which writes nothing, a store that has moved a bad
    // file aside has an empty profile to save, even though no value was set.
    EXPECT_TRUE(store.Flush());
    Logger again;
    SettingsStore reopened({file, &again});
    EXPECT_TRUE(again.Lines().empty());
    EXPECT_EQ(ReadBytes(file), "{}\n");
}

TEST(SettingsStoreCorruptFile, IsKeptAsideReportedOnceAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The numbers sit just beyond a limit: 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN -
    // 1, while 1e39 fits a double but exceeds the largest float, about 3.4e38, and 1e999 exceeds
    // both. The binary case passes its length, because its first byte is zero and would otherwise
    // end the string. In the last case the second "coins" follows two spaces on the fourth line,
    // hence column 3.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not JSON", "coins = 120\n", "line 1, column 1"},
        {"cut off", "{\n  \"coins\": 120,\n  \"good\": ", "line 3"},
        {"trailing text", "{\"good\": 1} and more", "end of input"},
        {"comment", "{\"good\": 1 // note\n}", "syntax error"},
        {"binary", std::string("\x00\xff\xfe\x01", 4), "syntax error"},
        {"bad UTF-8 in key", "{\"good\": 1, \"c\xff\": 2}", "UTF-8"},
        {"array at top", "[1, 2]", "top level is an array"},
        {"number at top", "120", "top level is a number"},
        {"string value", "{\"good\": 1, \"coins\": \"120\"}", "\"coins\" holds a string"},
        {"boolean value", "{\"good\": 1, \"coins\": true}", "\"coins\" holds a boolean"},
        {"null value", "{\"good\": 1, \"coins\": null}", "\"coins\" holds null"},
        {"nested object", "{\"good\": 1, \"coins\": {\"n\": 1}}", "\"coins\" holds an object"},
        {"array value", "{\"good\": 1, \"coins\": [1]}", "\"coins\" holds an array"},
        {"int above 32 bits", "{\"good\": 1, \"coins\": 2147483648}", "2147483648, outside the 32-bit"},
        {"int below 32 bits", "{\"good\": 1, \"coins\": -2147483649}", "-2147483649, outside the 32-bit"},
        {"int above 64 bits", "{\"good\": 1, \"coins\": 99999999999999999999}", "outside the 32-bit"},
        {"float beyond float", "{\"good\": 1, \"coins\": 1e39}", "outside the float range"},
        {"float beyond double", "{\"good\": 1, \"coins\": 1e999}", "1e999"},
        {"duplicate key", "{\"coins\": 1, \"coins\": 2}", "\"coins\" appears twice"},
        {"duplicate key on a later line", "{\n  \"coins\": 1,\n  \"level\": 2,\n  \"coins\": 2\n}",
         "\"coins\" appears twice (the second at line 4, column 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteBytes(dir / "settings.json", c.bytes);
        Logger log;
        SettingsStore store({dir / "settings.json", &log});
        std::vector<std::filesystem::path> kept = dir.Starting("settings.json.corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        // Compared here because ExpectKeptAside looks at the number and name of the kept files,
        // not at their contents.
        EXPECT_EQ(ReadBytes(kept[0]), c.bytes);
        ExpectKeptAside(dir, log, store, c.reason);
    }
}

TEST(SettingsStoreCorruptFile, ADirectoryInItsPlaceIsKeptAsideWhole) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "settings.json");
    WriteBytes(dir / "settings.json" / "inside", "keep me");
    Logger log;
    SettingsStore store({dir / "settings.json", &log});
    std::vector<std::filesystem::path> kept = dir.Starting("settings.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    // The file inside shows that the directory was moved with its contents, not emptied or
    // replaced.
    EXPECT_EQ(ReadBytes(kept[0] / "inside"), "keep me");
    ExpectKeptAside(dir, log, store, "Is a directory");
}

TEST(SettingsStoreCorruptFile, AFileWithoutReadPermissionIsKeptAside) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    ScratchDir dir;
    WriteBytes(dir / "settings.json", "{\"coins\": 1}");
    ::chmod((dir / "settings.json").c_str(), 0);
    Logger log;
    SettingsStore store({dir / "settings.json", &log});
    // Renaming needs write permission on the directory, not read permission on the file, so even a
    // file that cannot be read can be moved aside.
    ExpectKeptAside(dir, log, store, "Permission denied");
}

TEST(SettingsStoreCorruptFile, LaterCorruptionsNeverReplaceAnEarlierKeptFile) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "settings.json";
    const std::string first = "first broken {";
    const std::string second = "second broken [";
    // Valid JSON, but a string at the top level, so it is as unusable as the two files with broken
    // syntax.
    const std::string third = "\"third\"";
    for (const std::string& bytes : {first, second, third}) {
        WriteBytes(file, bytes);
        Logger log;
        SettingsStore store({file, &log});
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    std::vector<std::filesystem::path> kept = dir.Starting("settings.json.corrupt-");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& path : kept)
        contents.push_back(ReadBytes(path));
    // Starting sorts by file name, which need not follow the order of the corruptions, so the
    // contents are sorted instead. A quote sorts before letters, which puts `third` ahead of
    // `first` and `second`.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{third, first, second}));
}

TEST(SettingsStoreCorruptFile, AFileThatCannotBeMovedAsideIsNeverOverwritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may rename inside read-only directories";
    ScratchDir dir;
    const std::filesystem::path file = dir / "settings.json";
    WriteBytes(file, "broken");
    ::chmod(dir.Path().c_str(), 0500);
    Logger log;
    SettingsStore store({file, &log});
    store.SetInt("coins", 3);
    // While the broken file cannot be moved away, the flush must fail, since writing would destroy
    // the only copy. EXPECT lets the test go on and restore the permissions.
    EXPECT_FALSE(store.Flush());
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadBytes(file), "broken");
    EXPECT_EQ(CountLevel(log, LogLevel::Error), 2u); // at open and at the failed flush

    // Now that the directory is writable, this one flush has to move the broken file aside and
    // then save the pending value; the lines below check both.
    EXPECT_TRUE(store.Flush());
    std::vector<std::filesystem::path> kept = dir.Starting("settings.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), "broken");
    EXPECT_EQ(SettingsStore({file, nullptr}).GetInt("coins"), 3);
}

} // namespace
} // namespace engine
