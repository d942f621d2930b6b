/*
 * Builds reports from hand-made run results and compares the JSON section by section.
 * Report::Build gathers the world's clock, scene, log and singletons, the result's counts,
 * failures and skipped input, and whatever the extra sources add. The remaining tests cover a run
 * ended by a script fault, a singleton whose getter throws and a file that cannot be written.
 */
#include "app/Report.h"

#include "engine/core/Reflection.h"
#include "engine/core/ReportSource.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// A small reflected type: Describe lists the fields the report can read. It appears under the name
// given to AddSingleton, "Preferences", not under its TypeName.
struct Profile {
    static constexpr const char* TypeName = "Profile";
    static void Describe(engine::TypeBuilder<Profile>& t) { t.Field("Coins", &Profile::Coins); }
    int Coins = 250;
};

class Events : public engine::ReportSource {
public:
    // The source writes straight into the top level of the report, so its key must not collide
    // with one the report uses itself. The braces make a JSON array of one element.
    void AddToReport(nlohmann::json& report) const override { report["analytics"] = {"MainMenu"}; }
};

TEST(Report, HoldsTheFinalStateTheFailuresAndEverySourcesSections) {
    engine::World world;
    Profile profile;
    // The getter returns a pointer to the local profile, which therefore has to live until Build
    // has run.
    world.Types().AddSingleton<Profile>("Preferences", [&] { return &profile; });
    world.Log().Warning("Update Score Fail");
    world.Frame(0.5f);

    RunResult result;
    result.passed = 3;
    result.failures.push_back({12, "expect scene == 4", 1, "", "play.txt"});
    // A line of a played script names its file; the script's own lines need not.
    result.failures.push_back({3, "expect time > 1", 0.5, "", "levels/01.txt"});
    // Skipped input has a section of its own and does not count as a failed expectation.
    result.skipped.push_back({7, "click Play", "Play", "the button is not interactable", ""});
    result.heldKeys = {"W"};
    result.completed = true;
    Events events;

    Report::Input input;
    input.world = &world;
    input.result = &result;
    input.sources = {&events};
    input.script = "play.txt";
    input.exitCode = 1;
    const nlohmann::json r = Report::Build(input);

    // No scene was loaded, which shows as index -1 with an empty name.
    EXPECT_EQ(r["scene"], (nlohmann::json{{"index", -1}, {"name", ""}}));
    // The frame of 0.5 s counts as only 0.3333 s on both clocks. The tolerance is tight enough
    // that an unrounded third, 0.333333, would not pass.
    EXPECT_NEAR(r["time"].get<double>(), 0.3333, 1e-6);
    EXPECT_NEAR(r["unscaledTime"].get<double>(), 0.3333, 1e-6);
    EXPECT_EQ(r["frameCount"], 1);
    EXPECT_EQ(r["exitCode"], 1);
    EXPECT_EQ(r["quit"], false);
    EXPECT_EQ(r["script"], (nlohmann::json{{"file", "play.txt"}, {"completed", true}, {"lastLine", 0}}));
    // The failed count is the length of the failures list, here 2, while passed is the number set
    // in the result.
    EXPECT_EQ(r["expectations"], (nlohmann::json{{"passed", 3}, {"failed", 2}}));
    ASSERT_EQ(r["failures"].size(), 2u);
    // This failure's file equals the report's script, play.txt, so no file key is written. The
    // next one comes from levels/01.txt and carries it.
    EXPECT_EQ(r["failures"][0],
              (nlohmann::json{{"line", 12}, {"expect", "expect scene == 4"}, {"actual", 1}}));
    EXPECT_EQ(r["failures"][1],
              (nlohmann::json{
                  {"line", 3}, {"expect", "expect time > 1"}, {"actual", 0.5}, {"file", "levels/01.txt"}}));
    EXPECT_EQ(r["skippedInput"][0]["reason"], "the button is not interactable");
    EXPECT_EQ(r["skippedInput"][0]["line"], 7);
    EXPECT_EQ(r["heldKeys"], nlohmann::json::array({"W"}));
    EXPECT_EQ(r["singletons"]["Preferences"]["Coins"], 250);
    EXPECT_EQ(r["log"][0], (nlohmann::json{{"level", "warning"}, {"text", "Update Score Fail"}}));
    EXPECT_EQ(r["analytics"], nlohmann::json::array({"MainMenu"}));
    EXPECT_FALSE(r.contains("error"));
}

TEST(Report, NamesTheScriptFaultThatEndedTheRun) {
    engine::World world;
    RunResult result;
    result.error = ScriptError{"play.txt", 4, "no object named \"Ghost\""};
    Report::Input input;
    input.world = &world;
    input.result = &result;
    input.exitCode = 2;
    const nlohmann::json r = Report::Build(input);
    // The fault is written as one string of file, line and message, joined by colons.
    EXPECT_EQ(r["error"], "play.txt:4: no object named \"Ghost\"");
    // No script was set in the input, so the whole section is left out instead of being written
    // empty.
    EXPECT_FALSE(r.contains("script"));
}

TEST(Report, NotesASingletonThatCannotBeRead) {
    engine::World world;
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void. The exception must not end the report: its text takes the place of the
    // singleton's fields.
    world.Types().AddSingleton<Profile>("Preferences",
                                        []() -> Profile* { throw std::logic_error("no store"); });
    RunResult result;
    Report::Input input;
    input.world = &world;
    input.result = &result;
    EXPECT_EQ(Report::Build(input)["singletons"]["Preferences"], (nlohmann::json{{"error", "no store"}}));
}

TEST(Report, WriteNamesAFileItCannotWrite) {
    std::string error;
    // The directory does not exist, so the file cannot be opened, and the error has to name the
    // path.
    EXPECT_FALSE(Report::Write("/nonexistent-dir/report.json", nlohmann::json::object(), error));
    EXPECT_NE(error.find("/nonexistent-dir/report.json"), std::string::npos);
}

} // namespace
} // namespace app
