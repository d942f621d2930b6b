/*
 * Runs SettingsStore on a SimulatedDisk to see what a save leaves behind when it is cut short or
 * one of its calls fails. The fixture first records the exact bytes of an old and a new profile;
 * the crash and failure tests then start from a disk with the old one, put the new one in memory,
 * arm a fault and flush. NextStart opens a fresh store on the resulting disk and names the profile
 * it finds. The disk also counts calls by kind, which shows how many saves a run of flushes really
 * costs.
 */
#include "engine/core/Logger.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/SimulatedDisk.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace engine {
namespace {

using test::SimulatedDisk;
using Call = SimulatedDisk::Call;
using Loss = SimulatedDisk::Loss;

const std::string File = "data/settings.json";

// Two profiles that differ in every value and in their key sets, large enough that a save
// takes several writes.
void WriteProfile(SettingsStore& store, bool second) {
    // Clearing first makes the result depend on `second` alone; otherwise the key found only in
    // the other profile would stay and the bytes would match neither.
    store.DeleteAll();
    for (int i = 0; i < 300; ++i) {
        const std::string key = "key" + std::to_string(i);
        // Every third key is a float. Key 3 holds -3/7 in the old profile and 0.75 in the new, key
        // 1 holds -1 and 7919, and key 0 differs only in the sign of zero. The largest integer,
        // 299 * 7919 = 2367781, fits an int.
        if (i % 3 == 0)
            store.SetFloat(key, second ? static_cast<float>(i) * 0.25f : -static_cast<float>(i) / 7.0f);
        else
            store.SetInt(key, second ? i * 7919 : -i);
    }
    store.SetInt(second ? "only in new" : "only in old", 1);
}

std::string ProfileBytes(bool second) {
    SimulatedDisk disk;
    SettingsStore store({File, nullptr, &disk});
    WriteProfile(store, second);
    // EXPECT and not ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(store.Flush());
    return *disk.Bytes(File);
}

// Info lines are not counted, so a start that merely reports removing a leftover temporary file
// still passes as clean.
std::size_t Problems(const Logger& log) {
    std::size_t count = 0;
    for (const auto& line : log.Lines())
        count += line.level != LogLevel::Info ? 1 : 0;
    return count;
}

// What the next start makes of `disk`: "old", "new", or what went wrong.
std::string NextStart(SimulatedDisk& disk, const std::string& oldBytes, const std::string& newBytes) {
    Logger log;
    // Opening the store loads the profile and tidies the disk, so the names must be checked after
    // this line. A nonzero problem count also guarantees that the log has a last line to quote.
    SettingsStore store({File, &log, &disk});
    if (Problems(log) != 0)
        return "the start reported: " + log.Lines().back().text;
    for (const std::string& name : disk.Names())
        if (name != File)
            return "left behind: " + name;
    // Comparing the full text and not a few keys means that a mixture of both profiles cannot pass
    // for either.
    const std::string bytes = store.Contents();
    if (bytes == oldBytes)
        return "old";
    if (bytes == newBytes)
        return "new";
    return "neither profile (" + std::to_string(bytes.size()) + " bytes)";
}

class SettingsStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldBytes_ = ProfileBytes(false);
        newBytes_ = ProfileBytes(true);
        ASSERT_NE(oldBytes_, newBytes_);
    }
    // A disk holding the old profile, synced, and a store open on it with the new one in memory.
    SimulatedDisk OldDisk() const {
        // Returned by value, so each trial starts from a fresh disk that no earlier crash or
        // failure has touched.
        SimulatedDisk disk;
        disk.Put(File, oldBytes_);
        return disk;
    }

    std::string oldBytes_;
    std::string newBytes_;
};

TEST_F(SettingsStoreFaultTest, ACrashAtAnyStepOfASaveLeavesExactlyTheOldOrTheNewProfile) {
    // The calls one save makes.
    int steps = 0;
    {
        SimulatedDisk disk = OldDisk();
        SettingsStore store({File, nullptr, &disk});
        // Reset after the store has opened, so that calls made while loading are left out. The
        // trials below reset at the same point, which makes step n the same call there as in this
        // dry run.
        disk.ResetCounts();
        WriteProfile(store, true);
        ASSERT_TRUE(store.Flush());
        steps = disk.Calls();
        ASSERT_GT(disk.Calls(Call::Write), 2) << "the profile should take several writes";
    }

    // The seed changes from run to run and is put in the trace, so that a failing run can be
    // repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const Loss losses[] = {Loss::Dropped, Loss::Kept, Loss::Torn, Loss::Garbled};
    int sawOld = 0, sawNew = 0;
    constexpr int Crashes = 10000;
    for (int trial = 0; trial < Crashes; ++trial) {
        // Every step, the one after the save included, under every kind of loss.
        const int step = 1 + trial % (steps + 1);
        // The loss changes after each full round of steps. With 9 steps a round is 10 trials:
        // trial 13 crashes at step 1 + 13 % 10 = 4 with losses[1], and trial 40 starts over with
        // step 1 and losses[0]. Step 10 lies beyond the last call, so that save runs to its end
        // before the crash.
        const Loss loss = losses[(trial / (steps + 1)) % 4];
        SimulatedDisk disk = OldDisk();
        Logger log;
        SettingsStore store({File, &log, &disk});
        disk.ResetCounts();
        WriteProfile(store, true);
        disk.CrashAt(step);
        const bool saved = store.Flush();
        SimulatedDisk after = disk.AfterCrash(loss, random);
        const std::string found = NextStart(after, oldBytes_, newBytes_);
        ASSERT_TRUE(found == "old" || found == "new") << "crash before step " << step << " of " << steps
                                                      << ", loss " << static_cast<int>(loss) << ": " << found;
        // The rule holds in one direction only: a save that did not report success may still be
        // found as "new", if the crash came after the new file had taken its name.
        if (saved) {
            ASSERT_EQ(found, "new") << "a save reported done must survive a crash";
        }
        sawOld += found == "old" ? 1 : 0;
        sawNew += found == "new" ? 1 : 0;
    }
    // Both outcomes must occur, or the crash points would not have covered both sides of the
    // moment when the new profile replaces the old.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    RecordProperty("steps_in_a_save", steps);
    RecordProperty("old_profile_found", sawOld);
    RecordProperty("new_profile_found", sawNew);
}

// Each failing call of a save: the save fails with one message naming the step, the disk
// holds the old or the new profile even if the machine then stops, the values stay in
// memory, and the next save puts the new profile down.
TEST_F(SettingsStoreFaultTest, AFailedCallFailsTheSaveLosesNothingAndTheNextSaveSucceeds) {
    struct Case {
        Call call;
        int nth;
        int error;
        const char* said;
    };
    const Case cases[] = {
        {Call::MakeDirectories, 1, EACCES, "cannot create directory"},
        {Call::Create, 1, EROFS, "cannot create"},
        {Call::Write, 1, ENOSPC, "cannot write"},
        {Call::Write, 2, ENOSPC, "No space left"},
        {Call::Write, 3, EIO, "Input/output error"},
        {Call::Sync, 1, EIO, "cannot sync"},
        {Call::Close, 1, EIO, "cannot close"},
        {Call::Rename, 1, EXDEV, "cannot rename"},
        {Call::SyncDirectory, 1, EIO, "cannot sync directory"},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.said) + " at call " + std::to_string(c.nth));
        SimulatedDisk disk = OldDisk();
        Logger log;
        SettingsStore store({File, &log, &disk});
        disk.ResetCounts();
        WriteProfile(store, true);
        // Armed once the store is open and the counts are reset, so `nth` counts within this save:
        // {Write, 2, ENOSPC} lets the first write through and fails the second.
        disk.Fail(c.call, c.nth, c.error);
        EXPECT_FALSE(store.Flush());
        ASSERT_EQ(Problems(log), 1u);
        EXPECT_NE(log.Lines().back().text.find(c.said), std::string::npos) << log.Lines().back().text;
        EXPECT_NE(log.Lines().back().text.find(File), std::string::npos) << log.Lines().back().text;
        EXPECT_TRUE(store.HasKey("only in new")) << "the profile stays in memory";
        if (c.call != Call::SyncDirectory) {
            EXPECT_FALSE(disk.Bytes(File + ".tmp")) << "a failed save removes its temporary file";
        }
        // Each loss is applied to the same failed state. NextStart works on `after`, so its
        // tidying does not disturb `disk`, which the retry below still needs.
        for (Loss loss : {Loss::Dropped, Loss::Kept, Loss::Torn, Loss::Garbled}) {
            SimulatedDisk after = disk.AfterCrash(loss, random);
            const std::string found = NextStart(after, oldBytes_, newBytes_);
            EXPECT_TRUE(found == "old" || found == "new") << found;
        }

        disk.Heal();
        // No value is set in between: the failed save must have left the change pending, or this
        // flush would write nothing.
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(*disk.Bytes(File), newBytes_);
        EXPECT_TRUE(log.Contains("again, after 1 failed saves"));
    }
}

TEST_F(SettingsStoreFaultTest, AFullDiskOrAReadOnlyDirectoryIsOneMessageNotOnePerSave) {
    struct Case {
        Call call;
        int error;
        const char* said;
    };
    for (const Case& c : {Case{Call::Write, ENOSPC, "No space left on device"},
                          Case{Call::Create, EROFS, "Read-only file system"},
                          Case{Call::Create, EACCES, "Permission denied"}}) {
        SCOPED_TRACE(c.said);
        SimulatedDisk disk = OldDisk();
        Logger log;
        SettingsStore store({File, &log, &disk});
        disk.Fail(c.call, 1, c.error, true);
        // Each frame stores a new value, so every flush has something to save. Frames 0 to 599
        // give 600 failures, the number the recovery message must name, and leave 599 as the last
        // value.
        for (int frame = 0; frame < 600; ++frame) {
            store.SetInt("coins", frame);
            EXPECT_FALSE(store.Flush());
        }
        ASSERT_EQ(Problems(log), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.said), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("in memory"), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(store.GetInt("coins"), 599) << "the game plays on with the profile in memory";
        EXPECT_EQ(*disk.Bytes(File), oldBytes_);

        disk.Heal();
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(log.Contains("again, after 600 failed saves"));
        Logger later;
        SettingsStore reopened({File, &later, &disk});
        EXPECT_EQ(reopened.GetInt("coins"), 599);
    }
}

TEST_F(SettingsStoreFaultTest, CoalescedFlushesMakeOneSavePerCommitAndTheLastValueWins) {
    SimulatedDisk disk = OldDisk();
    SettingsStore::Settings settings{File, nullptr, &disk};
    settings.coalesceFlushes = true;
    {
        SettingsStore store(settings);
        disk.ResetCounts();
        // A slider dragged across its range within one frame.
        for (int step = 0; step <= 100; ++step) {
            // The 101 steps end at 100 / 100 = 1.0 exactly. While coalescing, Flush returns true
            // for a request it has only noted, so its result says nothing about the disk until
            // CommitPending runs.
            store.SetFloat("Music", static_cast<float>(step) / 100.0f);
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(store.SavePending());
        EXPECT_EQ(disk.Calls(), 0) << "nothing written before the frame's end";
        EXPECT_TRUE(store.CommitPending());
        EXPECT_FALSE(store.SavePending());
        EXPECT_EQ(disk.Calls(Call::Create), 1);
        EXPECT_EQ(disk.Calls(Call::Sync), 1);
        // A second store reads the value from the disk, so a value held only in the first store's
        // memory could not pass.
        EXPECT_EQ(SettingsStore({File, nullptr, &disk}).GetFloat("Music"), 1.0f);

        // Nothing asked for: a commit writes nothing.
        EXPECT_TRUE(store.CommitPending());
        EXPECT_EQ(disk.Calls(Call::Create), 1);

        // A save asked for at the very end still happens when the store goes.
        store.SetFloat("Music", 0.25f);
        store.Flush();
    }
    EXPECT_EQ(SettingsStore({File, nullptr, &disk}).GetFloat("Music"), 0.25f);
}

TEST_F(SettingsStoreFaultTest, AProfileTooLargeToReadBackIsNotSaved) {
    SimulatedDisk disk = OldDisk();
    Logger log;
    SettingsStore::Settings settings{File, &log, &disk};
    settings.maxFileBytes = oldBytes_.size() + 100;
    SettingsStore store(settings);
    WriteProfile(store, true);
    // The limit leaves 100 bytes above the old profile, which therefore still loads. These 200
    // entries take at least 14 bytes each, 2800 in all, and push the new profile well past it.
    for (int i = 0; i < 200; ++i)
        store.SetInt("more" + std::to_string(i), i);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains("a profile may have")) << log.Lines().back().text;
    EXPECT_EQ(*disk.Bytes(File), oldBytes_);
}

} // namespace
} // namespace engine
