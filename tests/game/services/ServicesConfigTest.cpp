/*
 * Loads, parses and applies the services configuration. The shipped file must load with an id and
 * four web links, and applying it to a world copies the id into the GameManager singleton. Faulty
 * texts go through Parse and an unreadable path through Load; both return null and explain
 * themselves in the error string, which begins with the file.
 */
#include "game/services/ServicesConfig.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::filesystem::path kShipped = std::filesystem::path(IRONSHIFT_CONTENT_DIR) / "config/services.json";

TEST(ServicesConfigTest, TheShippedConfigurationLoadsAndGivesTheSessionItsLeaderboard) {
    std::string error;
    auto config = ServicesConfig::Load(kShipped, error);
    ASSERT_NE(config, nullptr) << error;
    EXPECT_FALSE(config->leaderBoardID.empty());
    for (const std::string* link : {&config->developerPage, &config->storeAppDetails, &config->privacyPolicy,
                                    &config->termsAndConditions})
        EXPECT_TRUE(engine::Platform::IsWebLink(*link)) << *link;
    // Copied first because ApplyServicesConfig takes the configuration over, and config must not
    // be read after the move.
    const std::string id = config->leaderBoardID;

    engine::World world;
    // The manager is shared by the whole process, so an id left by an earlier test could otherwise
    // satisfy the check below.
    GameManager::Instance()->leaderBoardID.clear();
    ServicesConfig& kept = ApplyServicesConfig(world, std::move(config));
    EXPECT_EQ(GameManager::Instance()->leaderBoardID, id);
    EXPECT_EQ(world.GetSystem<ServicesConfig>(), &kept);
}

struct BadFile {
    // Becomes the end of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* text;
    const char* message;
};

class ServicesConfigErrorTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(ServicesConfigErrorTest, IsRefusedWithTheFileAndTheFieldNamed) {
    std::string error;
    EXPECT_EQ(ServicesConfig::Parse(GetParam().text, "services.json", error), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and not just its presence.
    EXPECT_EQ(error.rfind("services.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The four link fields, all valid and without braces, joined to their neighbours as adjacent
// string literals. "{" LINKS "}" is thus a whole object that lacks only leaderBoardID.
#define LINKS                                                                                                \
    R"("developerPage": "https://a.example", "storeAppDetails": "https://a.example/id=", )"                  \
    R"("privacyPolicy": "https://a.example/p", "termsAndConditions": "https://a.example/t")"

// Each text has one fault, so the message can be tied to it. In UnknownField the correct id is
// present too, which shows that leaderboardId differs from it by case alone and is still refused.
INSTANTIATE_TEST_SUITE_P(
    Files, ServicesConfigErrorTest,
    ::testing::Values(BadFile{"NotJson", "{\"leaderBoardID\": ", "not valid JSON"},
                      BadFile{"NotAnObject", "[1, 2]", "expected an object"},
                      BadFile{"MissingId", "{" LINKS "}", "missing field \"leaderBoardID\""},
                      BadFile{"MissingLink",
                              R"({"leaderBoardID": "x", "developerPage": "https://a.example",
                                  "storeAppDetails": "https://a.example/id=", "privacyPolicy": "https://a.example/p"})",
                              "missing field \"termsAndConditions\""},
                      BadFile{"WrongType", "{\"leaderBoardID\": 3, " LINKS "}",
                              "field \"leaderBoardID\": expected a text, got number 3"},
                      BadFile{"NotAWebLink",
                              R"({"leaderBoardID": "x", "developerPage": "market://dev?id=1",
                                  "storeAppDetails": "https://a.example/id=", "privacyPolicy": "https://a.example/p",
                                  "termsAndConditions": "https://a.example/t"})",
                              "field \"developerPage\": \"market://dev?id=1\" is not an http or https link"},
                      BadFile{"UnknownField",
                              "{\"leaderboardId\": \"x\", \"leaderBoardID\": \"x\", " LINKS "}",
                              "unknown field \"leaderboardId\""}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(ServicesConfigFileTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_EQ(ServicesConfig::Load("/nonexistent/services.json", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/services.json: cannot be read");
}

} // namespace
