/*
 * Puts unusual things where SettingsStore expects its profile or its temporary file, and limits
 * how much the process may write, all on the real file system. The tests judge the store by the
 * lines it logs, by what is left in the directory and by what a second store reads back. The
 * file-size test runs in a forked child, because it changes limits and signal handling for the
 * whole process.
 */
#include "engine/core/Logger.h"
#include "engine/store/PosixStoreFiles.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/ScratchDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// What is under the profile's name at start, and how the start must take it: refused
// quickly with a reason naming the kind, set aside, and the game starts from defaults.
TEST(SettingsStoreSafetyTest, WhatIsNotARegularFileOfSaneSizeIsRefusedWithoutReadingIt) {
    struct Case {
        const char* name;
        // Creates the thing under test at the given path, before any store is opened there.
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO (would hang a blocking open)",
         [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to /dev/zero (endless bytes)",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "a character device"},
        {"a file larger than a profile may be",
         [](const std::filesystem::path& p) {
             WriteBytes(p, "{}");
             // One byte over the limit: 2^20 is 1048576, so the file has 1048577 bytes, and the
             // expected message quotes both numbers.
             std::filesystem::resize_file(p, (std::size_t{1} << 20) + 1);
         },
         "1048577 bytes, more than the 1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::filesystem::path file = dir / "settings.json";
        c.make(file);
        Logger log;
        const auto start = std::chrono::steady_clock::now();
        SettingsStore store({file, &log});
        // The steady clock keeps a change of the system time from upsetting the measurement, and
        // five seconds leave room for a busy machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(dir.Starting("settings.json.corrupt-").size(), 1u) << "set aside, not deleted";
        // With the refused entry moved away, its name is free again and an ordinary save must
        // work.
        store.SetInt("coins", 5);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(SettingsStore({file, nullptr}).GetInt("coins"), 5);
    }
}

TEST(SettingsStoreSafetyTest, ALinkToARegularProfileIsStillRead) {
    ScratchDir dir;
    WriteBytes(dir / "elsewhere.json", "{\"coins\": 7}\n");
    // What counts is the kind of the link's target, not the link: /dev/zero behind a link is
    // refused above, while a regular file is read without a message.
    std::filesystem::create_symlink(dir / "elsewhere.json", dir / "settings.json");
    Logger log;
    SettingsStore store({dir / "settings.json", &log});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.GetInt("coins"), 7);
}

TEST(SettingsStoreSafetyTest, TheLeftoverOfACutShortSaveIsRemovedAtTheNextStart) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "settings.json";
    WriteBytes(file, "{\"coins\": 7}\n");
    // Cut off in the middle of a key and holding a newer coin count, so reading 7 below proves
    // that nothing was taken from it.
    WriteBytes(dir / "settings.json.tmp", "{\"coins\": 9, \"lev");
    Logger log;
    SettingsStore store({file, &log});
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("settings.json.tmp"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(store.GetInt("coins"), 7) << "the profile is the last complete save";
}

TEST(SettingsStoreSafetyTest, ALinkPlantedUnderTheTemporaryNameNeverLeadsTheSaveToItsTarget) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "settings.json";
    const std::filesystem::path victim = dir / "victim.txt";
    WriteBytes(victim, "precious");
    Logger log;
    SettingsStore store({file, &log});
    // Planted after the start, so the save itself meets it.
    std::filesystem::create_symlink(victim, dir / "settings.json.tmp");
    store.SetInt("coins", 3);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(victim), "precious");
    // symlink_status does not follow links. If the save had renamed the planted link into place,
    // the profile would be a link here and the check would fail, even though its target is a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "settings.json.tmp")));
    EXPECT_EQ(SettingsStore({file, nullptr}).GetInt("coins"), 3);
}

// In a child process: a file-size limit below the profile's size makes the save fail with a
// message; the process lives on (the parent sees a clean exit, not SIGXFSZ).
TEST(SettingsStoreSafetyTest, AFileSizeLimitFailsTheSaveWithAMessageInsteadOfKillingTheGame) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "settings.json";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, since a failed expectation here would not reach the
    // parent's results. _exit also skips destructors, so removing the directory is left to the
    // parent.
    if (child == 0) {
        // Must run before the save. Writing past the limit raises SIGXFSZ, which kills the process
        // by default; once it is ignored, the write fails with "File too large" instead.
        IgnoreFileSizeLimitSignal();
        // The 100 entries below need at least 13 bytes each, over 1300 in all, so the save is
        // certain to cross 200 bytes.
        rlimit limit{200, 200};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(10);
        Logger log;
        SettingsStore store({file, &log});
        for (int i = 0; i < 100; ++i)
            store.SetInt("key" + std::to_string(i), i);
        if (store.Flush())
            ::_exit(11);
        if (!log.Contains("File too large"))
            ::_exit(12);
        if (std::filesystem::exists(file.string() + ".tmp"))
            ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checked first, because the exit code has a meaning only if the child ended by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "11: the save claimed success, 12: no message, 13: a leftover";
}

} // namespace
} // namespace engine
