/*
 * Checks that the log appends one JSON value per line, keeps what an earlier instance wrote, and
 * reports a failing file just once.
 */
#include "engine/platform/JsonLinesLog.h"

#include "engine/core/Logger.h"
#include "tests/engine/store/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// A line that is not complete JSON makes parse throw, which fails the calling test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(JsonLinesLogTest, AppendsOneValuePerLineAndKeepsEarlierRuns) {
    test::ScratchDir dir;
    const auto file = dir / "logs" / "ads.jsonl";
    {
        // The inner scope destroys the first log before the second opens the same file, as two
        // runs in a row would.
        JsonLinesLog log(file, nullptr);
        EXPECT_TRUE(log.Append({{"call", "DisplayBanner"}}));
    }
    JsonLinesLog log(file, nullptr);
    // The newline must be escaped inside the JSON string, or ReadLines would see two broken lines.
    EXPECT_TRUE(log.Append({{"text", "two\nlines"}}));
    EXPECT_EQ(ReadLines(file),
              (std::vector<nlohmann::json>{{{"call", "DisplayBanner"}}, {{"text", "two\nlines"}}}));
}

TEST(JsonLinesLogTest, AWriteFailureIsReportedOnceWithThePath) {
    test::ScratchDir dir;
    test::WriteBytes(dir / "plain", "not a directory");
    // "plain" is a regular file, so no file can be created beneath it and both appends fail.
    const auto file = dir / "plain" / "ads.jsonl";
    Logger logger;
    JsonLinesLog log(file, &logger);
    EXPECT_FALSE(log.Append({{"n", 1}}));
    EXPECT_FALSE(log.Append({{"n", 2}}));
    ASSERT_EQ(logger.Lines().size(), 1u);
    EXPECT_NE(logger.Lines()[0].text.find(file.string()), std::string::npos) << logger.Lines()[0].text;
}

} // namespace
} // namespace engine
