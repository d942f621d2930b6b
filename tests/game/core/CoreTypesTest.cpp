/*
 * Checks that the process-wide profile loads from its store on first access, and that scripts can
 * find the game's singletons by name and write through them. Both tests call Process first,
 * because the store must be in place before Preferences::Instance is used. They share one profile,
 * so the check for 42 coins comes ahead of the test that sets 500.
 */
#include "game/core/CoreTypes.h"

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "tests/engine/store/ScratchDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Setting a field requires a resolver, though a plain number never needs one; this one refuses
// every object.
struct NoRefs : engine::RefResolver {
    engine::GameObject* ResolveObject(const engine::Json&, std::string& error) override {
        error = "no objects here";
        return nullptr;
    }
};

// The process-wide profile loads once and keeps its store to the end, so the store here
// lives as long as the test program.
struct ProcessStore {
    // The inner block writes the file and closes its store, so the second store has to read 42 and
    // 3 from disk.
    ProcessStore() {
        {
            engine::SettingsStore earlier({file, nullptr});
            earlier.SetInt("coins", 42);
            earlier.SetInt("level", 3);
            earlier.Flush();
        }
        store = std::make_unique<engine::SettingsStore>(engine::SettingsStore::Settings{file, nullptr});
        Preferences::UseStore(store.get());
    }
    // The order matters: file is built from dir, and store is destroyed before either.
    engine::test::ScratchDir dir;
    std::filesystem::path file = dir / "settings.json";
    std::unique_ptr<engine::SettingsStore> store;
};

ProcessStore& Process() {
    static ProcessStore process;
    return process;
}

TEST(CoreTypesTest, ThePreferencesInstanceIsMadeAndLoadedOnFirstAccess) {
    Process();
    Preferences* profile = Preferences::Instance();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->Coins(), 42);
    EXPECT_EQ(profile->Level(), 3);
    EXPECT_EQ(Preferences::Instance(), profile);
    EXPECT_EQ(&Preferences::Store(), Process().store.get());
}

TEST(CoreTypesTest, ScriptsReachBothSingletonsByName) {
    Process();
    engine::World world;
    RegisterCoreTypes(world);

    const auto* session = world.Types().FindSingleton("GameManager");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->instance(), GameManager::Instance());
    EXPECT_EQ(session->type->name, "GameManager");

    const auto* profile = world.Types().FindSingleton("Preferences");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->instance(), Preferences::Instance());

    // A script that gives coins saves them, as the game's own writes do.
    NoRefs refs;
    const engine::FieldInfo* coins = profile->type->FindField("Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->set(profile->instance(), 500, refs), "");
    // A second store reads the file afresh, so finding 500 shows that the set reached the disk
    // without a flush here; -1 would mean the key is missing.
    engine::SettingsStore later({Process().file, nullptr});
    EXPECT_EQ(later.GetInt("coins", -1), 500);
}

} // namespace
