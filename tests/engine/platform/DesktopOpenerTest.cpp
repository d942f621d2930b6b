/*
 * Checks how links are handed to the desktop by putting a recording script in place of xdg-open.
 * The fixture changes PATH for the whole process and restores it afterwards, and the script's
 * output file shows which arguments arrived.
 */
#include "engine/platform/DesktopOpener.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Puts a stand-in xdg-open first on PATH that writes the arguments it got, one per line.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("ironshift-opener-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path script = dir_ / "xdg-open";
        // The script writes to a .tmp file and then renames it, so WaitForArgs never finds a
        // half-written args.txt.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                     (dir_ / "args.txt").string() + ".tmp\"\nmv \"" +
                                     (dir_ / "args.txt").string() + ".tmp\" \"" +
                                     (dir_ / "args.txt").string() + "\"\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer from getenv.
        oldPath_ = old ? old : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    std::string WaitForArgs() {
        const fs::path file = dir_ / "args.txt";
        // Waits at most 500 * 10 ms, about five seconds; after that the read yields an empty
        // string and the comparison fails.
        for (int i = 0; i < 500 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
    std::string oldPath_;
};

TEST_F(FakeOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
    engine::DesktopOpener opener;
    // A shell would split this at the semicolon and run the substitutions, creating the files
    // checked for below.
    const std::string link = "https://ironshift.example/a;touch${IFS}pwned$(touch${IFS}pwned2)`id`";
    std::string error;
    ASSERT_TRUE(opener.Open(link, error)) << error;
    EXPECT_EQ(WaitForArgs(), link + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

TEST_F(FakeOpener, RefusesWhatIsNotAWebLink) {
    engine::DesktopOpener opener;
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "-h", "ftp://host/x", "https://"}) {
        std::string error;
        EXPECT_FALSE(opener.Open(link, error)) << link;
        EXPECT_NE(error.find("only http and https"), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(dir_ / "args.txt"));
}

} // namespace
