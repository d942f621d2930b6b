/*
 * Runs the whole application in process with command-line arguments and checks what the arena
 * benchmark and the profiler print and write. Most tests go through RunIronshift, with a temporary
 * data directory for each run, and match the captured text or the CSV file. The tests pin the
 * shape of the output and the counts, not the timings, which differ from run to run.
 * RefusesBadCounts calls the option parser alone, so it starts no application.
 */
#include "app/App.h"
#include "app/Options.h"
#include "tests/app/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace app {
namespace {

// Replaces out and err with the text of this run and returns the exit code, so callers can show
// both streams when a check fails.
int RunIronshift(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int code = RunApp(args, o, e);
    out = o.str();
    err = e.str();
    return code;
}

TEST(ArenaBench, PrintsItsLineAndTheSplitBySystem) {
    test::TempDir dir;
    std::string out, err;
    // An ASSERT rather than an EXPECT: after a failed run the output checks below would only add
    // noise.
    ASSERT_EQ(RunIronshift({"--headless", "--bench", "arena", "--boxes", "12", "--frames", "30", "--data-dir",
                            dir.Path().string()},
                           out, err),
              0)
        << out << err;
    // Times must be plain digits and dots, so a printed nan, inf or minus sign fails the match.
    const std::regex line(
        R"(^arena soldiers=0 turrets=0 boxes=12 frames=30 mean_ms=[0-9.]+ median_ms=[0-9.]+ )"
        R"(p99_ms=[0-9.]+ fps=[0-9.]+$)");
    // Only `other` may be negative.
    const std::regex split(
        R"(^arena split mean_ms: physics=[0-9.]+ navigation=[0-9.]+ game_callbacks=[0-9.]+ )"
        R"(particles=[0-9.]+ animation=[0-9.]+ other=-?[0-9.]+$)");
    std::istringstream lines(out);
    std::string first, second;
    // The summary and the split must be the first two lines, in this order; the allocations line
    // may stand anywhere.
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_TRUE(std::regex_match(first, line)) << first;
    EXPECT_TRUE(std::regex_match(second, split)) << second;
    EXPECT_NE(out.find("arena allocations a frame"), std::string::npos) << out;
}

TEST(ArenaBench, RunsWithSoldiersAndTurretsFromTheGamesTemplates) {
    test::TempDir dir;
    std::string out, err;
    ASSERT_EQ(RunIronshift({"--headless", "--bench", "arena", "--soldiers", "4", "--turrets", "2", "--boxes",
                            "5", "--frames", "90", "--data-dir", dir.Path().string()},
                           out, err),
              0)
        << out << err;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(out.rfind("arena soldiers=4 turrets=2 boxes=5 frames=90 mean_ms=", 0), 0u) << out;
    // Looks for trouble reported in the output even though the run returned 0.
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

TEST(ArenaBench, WritesOneProfileRowPerFrame) {
    test::TempDir dir;
    std::string out, err;
    const std::string csv = (dir / "arena.csv").string();
    ASSERT_EQ(RunIronshift({"--headless", "--bench", "arena", "--boxes", "5", "--frames", "7", "--profile",
                            csv, "--data-dir", dir.Path().string()},
                           out, err),
              0)
        << out << err;
    std::ifstream in(csv);
    std::string header, row;
    std::getline(in, header);
    // Only the first and last columns are pinned, so columns can be added between them without
    // breaking the test.
    EXPECT_EQ(header.rfind("frame,total_ms,input_ms,load_ms,starts_ms,", 0), 0u) << header;
    EXPECT_NE(header.find(",allocations,physics_steps,draw_calls,state_changes,triangles"),
              std::string::npos);
    int rows = 0;
    // The header has already been read, so 7 frames must leave exactly 7 lines; a blank line would
    // count as a row too.
    while (std::getline(in, row))
        ++rows;
    EXPECT_EQ(rows, 7);
    EXPECT_NE(out.find("profile: slow frame"), std::string::npos) << out;
}

TEST(ArenaBench, RefusesBadCounts) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Covers a negative count, a word in place of a number, an unknown benchmark, a count without
    // --bench and a missing profile path.
    const std::vector<Case> cases = {
        {{"--headless", "--bench", "arena", "--soldiers", "-1"},
         "--soldiers: expected a whole number from 0"},
        {{"--headless", "--bench", "arena", "--boxes", "many"}, "--boxes: expected a whole number from 0"},
        {{"--headless", "--bench", "town"}, "--bench: expected arena, got 'town'"},
        {{"--headless", "--turrets", "3"}, "--soldiers, --turrets and --boxes go with --bench arena"},
        {{"--headless", "--profile", ""}, "--profile: expected a file"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Options::Parse(c.args, o, error)) << c.message;
        // A substring match lets the parser add text around the message.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Profiling must also work without --bench, on an ordinary run of 5 frames.
TEST(ArenaBench, ProfilesAnyRun) {
    test::TempDir dir;
    std::string out, err;
    const std::string csv = (dir / "run.csv").string();
    ASSERT_EQ(
        RunIronshift({"--headless", "--frames", "5", "--profile", csv, "--data-dir", dir.Path().string()},
                     out, err),
        0)
        << out << err;
    EXPECT_NE(out.find("profile: scene 0 loaded in"), std::string::npos) << out;
    EXPECT_NE(out.find("profile: 5 frames"), std::string::npos) << out;
    std::ifstream in(csv);
    // Checks only that the file exists and opens; its contents are checked in
    // WritesOneProfileRowPerFrame.
    EXPECT_TRUE(in.good());
}

} // namespace
} // namespace app
