/*
 * Checks the session state in three ways: the values a newly built object holds, the sharing of
 * one object through Instance(), and the reflected fields through which outside code reads and
 * writes it. The reflection case works on a local object, so it leaves the shared one alone. The
 * sharing case does change the shared object and does not put it back.
 */
#include "game/core/GameManager.h"

#include "engine/core/Reflection.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(GameManagerTest, StartsWithTheSessionDefaults) {
    const GameManager fresh;
    EXPECT_EQ(fresh.CurrentLevel, 1);
    EXPECT_EQ(fresh.vehicleSelected, 1);
    EXPECT_EQ(fresh.GameStatus, "");
    EXPECT_EQ(fresh.SessionStatus, 0);
    EXPECT_EQ(fresh.leaderBoardID, "");
    EXPECT_FALSE(fresh.IsGameStart);
}

TEST(GameManagerTest, InstanceIsOneObjectForTheWholeRun) {
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    first->CurrentLevel = 7;
    first->GameStatus = GameManager::LostStatus;
    GameManager* again = GameManager::Instance();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->CurrentLevel, 7);
    EXPECT_EQ(again->GameStatus, "Loose");
}

// Scripts and reports name the fields exactly as the game does.
TEST(GameManagerTest, ScriptsSeeEveryFieldByItsNameInDeclarationOrder) {
    std::vector<std::string> names;
    for (const auto& field : engine::TypeOf<GameManager>().fields)
        names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"CurrentLevel", "vehicleSelected", "GameStatus",
                                               "SessionStatus", "leaderBoardID", "IsGameStart"}));

    GameManager state;
    const engine::FieldInfo* level = engine::TypeOf<GameManager>().FindField("CurrentLevel");
    ASSERT_NE(level, nullptr);
    struct NoRefs : engine::RefResolver {
        engine::GameObject* ResolveObject(const engine::Json&, std::string& error) override {
            error = "no objects here";
            return nullptr;
        }
    } refs;
    // An empty string from set means the value was accepted; a refusal would come back as text.
    // The resolver only fills the parameter, since an int refers to no object.
    EXPECT_EQ(level->set(&state, 12, refs), "");
    EXPECT_EQ(state.CurrentLevel, 12);
    EXPECT_EQ(level->get(&state), 12);
}

} // namespace
