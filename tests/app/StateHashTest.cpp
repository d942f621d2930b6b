/*
 * Checks that the hash over a world and its settings store is the same for equal runs and differs
 * after small changes, and that a report carries hashes. Game builds one fixed scene, steps it and
 * hashes it through Hash. The first test takes a reference hash, then makes a fresh Game for each
 * change and compares before and after. The report test needs no Game: it passes hash texts
 * straight to Report::Build.
 */
#include "app/StateHash.h"

#include "app/Report.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/SettingsStore.h"
#include "tests/app/TempDir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace app {
namespace {

// A component of a kind the hash knows nothing about, such as a later opponent's.
class Armour : public engine::Component {
public:
    static constexpr const char* TypeName = "Armour";
    // The description is how code that does not know Armour can reach plates.
    static void Describe(engine::TypeBuilder<Armour>& t) { t.Field("plates", &Armour::plates); }
    float plates = 3.0f;
};

// The same small game every time: a falling ball, an armoured truck, a stored profile.
struct Game {
    engine::World world;
    engine::Rigidbody* ball = nullptr;
    engine::GameObject* truck = nullptr;
    Armour* armour = nullptr;
    std::unique_ptr<engine::SettingsStore> store;

    explicit Game(const std::filesystem::path& file) {
        world.AddSystem(std::make_unique<engine::PhysicsSystem>(world));
        engine::RegisterPhysicsTypes(world);
        world.Types().Add<Armour>();
        engine::GameObject& b = world.CreateObject("ball");
        b.GetTransform().SetPosition({0, 5, 0});
        b.AddComponent<engine::SphereCollider>();
        ball = &b.AddComponent<engine::Rigidbody>();
        truck = &world.CreateObject("CAR");
        armour = &truck->AddComponent<Armour>();
        // Each Game is given its own file, so no stored value passes from one to the next.
        store = std::make_unique<engine::SettingsStore>(engine::SettingsStore::Settings{file, nullptr});
        store->SetInt("coins", 40);
        // Thirty steps of 1/60 s make half a second, so the hash covers a state that physics has
        // worked on.
        for (int i = 0; i < 30; ++i)
            world.Frame(1.0f / 60.0f);
    }
    std::uint64_t Hash() { return StateHash::Of(world, store.get()); }
};

TEST(StateHash, TheSameRunGivesTheSameHashAndAnyChangeOfStateAnother) {
    test::TempDir dir;
    Game reference(dir / "a.json");
    const std::uint64_t hash = reference.Hash();
    // The two games differ in file path and in memory addresses, so neither may enter the hash.
    EXPECT_EQ(Game(dir / "b.json").Hash(), hash);
    EXPECT_EQ(reference.Hash(), hash) << "reading changes nothing";

    struct Change {
        const char* name;
        std::function<void(Game&)> apply;
    };
    const Change changes[] = {
        {"a position by one float step",
         [](Game& g) {
             engine::Vector3 p = g.truck->GetTransform().LocalPosition();
             // The neighbouring float towards 1 is the smallest step possible; a hash over rounded
             // positions would miss it.
             p.x = std::nextafter(p.x, 1.0f);
             g.truck->GetTransform().SetLocalPosition(p);
         }},
        {"a velocity",
         [](Game& g) {
             g.ball->SetVelocity(g.ball->Velocity() + engine::Vector3{0, 0, 1e-3f});
         }},
        {"a field of a component added later",
         [](Game& g) {
             g.armour->plates = 2.0f;
         }},
        {"a component switched off",
         [](Game& g) {
             g.armour->SetEnabled(false);
         }},
        {"an object hidden",
         [](Game& g) {
             g.truck->SetActive(false);
         }},
        {"a stored key",
         [](Game& g) {
             g.store->SetInt("coins", 41);
         }},
        {"one more frame",
         [](Game& g) {
             g.world.Frame(1.0f / 60.0f);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Game changed(dir / (std::string(c.name) + ".json"));
        // The fresh game has to start at the reference hash, or the difference found below would
        // prove nothing about the change.
        ASSERT_EQ(changed.Hash(), hash);
        c.apply(changed);
        EXPECT_NE(changed.Hash(), hash);
    }
    // The text is padded to sixteen hex digits: 0xab gives fourteen zeros and "ab".
    EXPECT_EQ(StateHash::Text(0x00ab), "00000000000000ab");
}

TEST(StateHash, TheReportCarriesTheFinalHashAndTheOnesOnTheWay) {
    engine::World world;
    RunResult result;
    Report::Input input;
    input.world = &world;
    input.result = &result;
    // Without a hash set, the key is left out of the report.
    EXPECT_FALSE(Report::Build(input).contains("stateHash"));
    input.stateHash = "0123456789abcdef";
    input.stateHashes = {{600, "aaaaaaaaaaaaaaaa"}, {1200, "bbbbbbbbbbbbbbbb"}};
    const nlohmann::json r = Report::Build(input);
    EXPECT_EQ(r["stateHash"], "0123456789abcdef");
    // A pair of frame and hash becomes an object with those two keys, in the order given.
    EXPECT_EQ(r["stateHashes"][1], (nlohmann::json{{"frame", 1200}, {"hash", "bbbbbbbbbbbbbbbb"}}));
}

} // namespace
} // namespace app
