/*
 * Reads script files from a temporary folder and checks how play lines are replaced by the
 * commands of the file they name. Each command must keep the file and line it was written on, and
 * each fault must name the place where the trouble is, however deep the plays go. The later tests
 * cover what ends a read early: a missing file, a path that is no regular file, plays nested too
 * deep, and too many plays in all.
 */
#include "app/ScriptFile.h"

#include "tests/app/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace app {
namespace {

TEST(ScriptFile, PutsAPlayedScriptInPlaceWithItsOwnFileAndLines) {
    test::TempDir dir;
    // The path in a play line is taken from the folder of the script that contains it, so
    // ../common leads from levels/ to the common folder beside it.
    dir.Write("levels/01.txt", "# the bot\nframes 2\nplay ../common/ok.txt\nexpect scene == 4\n");
    dir.Write("common/ok.txt", "click InstructionOkButton\n");
    const auto top = dir.Write("campaign.txt", "load 1\nplay levels/01.txt\n\nframes 1\n");
    Script script;
    const auto fault = ScriptFile::Read(top.string(), script);
    ASSERT_FALSE(fault) << fault->What();
    EXPECT_EQ(script.file, top.string());
    const std::string bot = (dir / "levels/01.txt").string();
    const std::string ok = (dir / "common/ok.txt").string();
    struct Expected {
        CommandKind kind;
        std::string file;
        int line;
    };
    const std::vector<Expected> expected = {{CommandKind::Load, top.string(), 1},
                                            {CommandKind::Frames, bot, 2},
                                            {CommandKind::Click, ok, 1},
                                            {CommandKind::Expect, bot, 4},
                                            {CommandKind::Frames, top.string(), 4}};
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(script.commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script.commands[i].kind, expected[i].kind) << i;
        EXPECT_EQ(script.commands[i].file, expected[i].file) << i;
        EXPECT_EQ(script.commands[i].line, expected[i].line) << i;
    }
}

TEST(ScriptFile, AFaultNamesTheFileAndLineWhereItIs) {
    test::TempDir dir;
    dir.Write("bad.txt", "frames 1\njump 3\n");
    dir.Write("self.txt", "frames 1\nplay self.txt\n");
    dir.Write("a.txt", "play missing.txt\n");
    const auto playsBad = dir.Write("plays_bad.txt", "frames 1\n\nplay bad.txt\n");
    const auto playsMissing = dir.Write("plays_missing.txt", "play a.txt\n");
    const auto playsSelf = dir.Write("plays_self.txt", "play self.txt\n");
    const auto playsFolder = dir.Write("plays_folder.txt", "play .\n");

    Script script;
    auto fault = ScriptFile::Read(playsBad.string(), script);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, (dir / "bad.txt").string());
    EXPECT_EQ(fault->line, 2);
    EXPECT_NE(fault->message.find("unknown command 'jump'"), std::string::npos);

    // A file that is not there: the line that plays it, and the path it was looked for at.
    fault = ScriptFile::Read(playsMissing.string(), script);
    ASSERT_TRUE(fault);
    // Two plays deep, the blame falls on a.txt, which holds the bad play line, and not on the
    // script that was read first.
    EXPECT_EQ(fault->file, (dir / "a.txt").string());
    EXPECT_EQ(fault->line, 1);
    EXPECT_EQ(fault->message, "play " + (dir / "missing.txt").string() + ": cannot read the script");

    // A play of "." leads to the folder itself, which exists but cannot be read as a script.
    fault = ScriptFile::Read(playsFolder.string(), script);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->message.find("cannot read the script"), std::string::npos);

    // A script that plays itself ends at the nesting bound instead of running out of stack.
    fault = ScriptFile::Read(playsSelf.string(), script);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->message.find("nested more than " + std::to_string(ScriptFile::MaxDepth) + " deep"),
              std::string::npos)
        << fault->What();

    fault = ScriptFile::Read((dir / "none.txt").string(), script);
    ASSERT_TRUE(fault);
    // No line asked for the top script, so the line is 0 and the message has no play path in
    // front.
    EXPECT_EQ(fault->line, 0);
    EXPECT_EQ(fault->message, "cannot read the script");
}

// Files no script should play: refused before they are read, never waited on.
TEST(ScriptFile, AFifoOrADeviceIsRefusedWithoutReading) {
    test::TempDir dir;
    const auto fifo = dir / "fifo.txt";
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here. If Read opened it in the plain way, the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto playsFifo = dir.Write("plays_fifo.txt", "play fifo.txt\n");
    const auto playsZero = dir.Write("plays_zero.txt", "play /dev/zero\n");
    Script script;
    auto fault = ScriptFile::Read(playsFifo.string(), script);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, "play " + fifo.string() + ": cannot read the script (not a regular file)");
    fault = ScriptFile::Read(playsZero.string(), script);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, "play /dev/zero: cannot read the script (not a regular file)");
}

// Plays within the depth that fan out, each line playing a script that does the same, end
// at a bound instead of reading for ever.
TEST(ScriptFile, PlaysThatFanOutEndAtABound) {
    test::TempDir dir;
    // Scripts 0 to 5 each play the next one ten times, so reading everything would take 1 + 10 +
    // ... + 1,000,000 = 1,111,111 reads although the chain is only seven files long.
    for (int level = 0; level < 6; ++level) {
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "play " + std::to_string(level + 1) + ".txt\n";
        dir.Write(std::to_string(level) + ".txt", text);
    }
    dir.Write("6.txt", "frames 1\n");
    Script script;
    const auto fault = ScriptFile::Read((dir / "0.txt").string(), script);
    ASSERT_TRUE(fault);
    // The message must name the bound on the total and not the one on depth, which shows that
    // reads are counted across all branches.
    EXPECT_NE(
        fault->message.find("more than " + std::to_string(ScriptFile::MaxReads) + " scripts played in all"),
        std::string::npos)
        << fault->What();
}

} // namespace
} // namespace app
