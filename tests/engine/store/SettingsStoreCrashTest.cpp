#include "engine/core/Logger.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/ScratchDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using test::ReadBytes;
using test::ScratchDir;

// Two full profiles that differ in every value and in their key sets, large enough that
// writing one takes more than a single small block.
void WriteProfile(SettingsStore& store, bool second) {
    store.DeleteAll();
    for (int i = 0; i < 400; ++i) {
        std::string key = "key" + std::to_string(i);
        if (i % 3 == 0)
            store.SetFloat(key, second ? static_cast<float>(i) * 0.25f : -static_cast<float>(i) / 7.0f);
        else
            store.SetInt(key, second ? i * 7919 : -i);
    }
    store.SetInt(second ? "only in new" : "only in old", 1);
}

// The exact bytes a flush of each profile leaves on disk.
std::string ProfileBytes(bool second) {
    ScratchDir dir;
    SettingsStore store({dir / "settings.json", nullptr});
    WriteProfile(store, second);
    store.Flush();
    return ReadBytes(dir / "settings.json");
}

// Rewrites the profile forever, alternating old and new, and reports each finished flush
// with one byte on `progress`.
[[noreturn]] void RewriteUntilKilled(const std::filesystem::path& file, int progress) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SettingsStore store({file, nullptr});
    for (long round = 0; round < 1000000; ++round) {
        WriteProfile(store, round % 2 == 0);
        if (!store.Flush())
            ::_exit(2);
        char tick = 'f';
        if (::write(progress, &tick, 1) != 1)
            ::_exit(3);
    }
    ::_exit(0);
}

TEST(SettingsStoreCrash, AKilledWriterLeavesExactlyTheOldOrTheNewProfile) {
    const std::string oldBytes = ProfileBytes(false);
    const std::string newBytes = ProfileBytes(true);
    ASSERT_FALSE(oldBytes.empty());
    ASSERT_NE(oldBytes, newBytes);

    ScratchDir dir;
    const std::filesystem::path file = dir / "settings.json";
    {
        SettingsStore store({file, nullptr});
        WriteProfile(store, false);
        ASSERT_TRUE(store.Flush());
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> flushesFirst(0, 5);
    std::uniform_int_distribution<int> pauseMicros(0, 4000);

    int sawOld = 0;
    int sawNew = 0;
    for (int kill = 0; kill < 25; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RewriteUntilKilled(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Let the writer get going, then stop it at an arbitrary point in a later flush.
        for (int wait = flushesFirst(random); wait > 0; --wait) {
            char tick;
            ASSERT_EQ(::read(pipeFds[0], &tick, 1), 1) << "the writer stopped on its own";
        }
        ::usleep(static_cast<useconds_t>(pauseMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer exited with " << WEXITSTATUS(status);

        const std::string bytes = ReadBytes(file);
        const bool isOld = bytes == oldBytes;
        const bool isNew = bytes == newBytes;
        ASSERT_TRUE(isOld || isNew) << "the file holds neither profile (" << bytes.size() << " bytes)";
        sawOld += isOld ? 1 : 0;
        sawNew += isNew ? 1 : 0;

        Logger log;
        SettingsStore reader({file, &log});
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.level, LogLevel::Info) << line.text; // at most the leftover's removal
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
        EXPECT_EQ(reader.HasKey("only in new"), isNew);
        EXPECT_EQ(reader.HasKey("only in old"), isOld);
    }
    RecordProperty("old_profile_seen", sawOld);
    RecordProperty("new_profile_seen", sawNew);
}

} // namespace
} // namespace engine
