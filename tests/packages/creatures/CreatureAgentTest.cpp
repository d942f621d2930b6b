#include "packages/creatures/CreatureAgent.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/nav/NavStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using engine::nav_test::Flat;
using engine::nav_test::NavStage;

// Stands in for the player's health: takes "DamagePlayer" by name, as the real one does.
class Victim : public engine::Component {
public:
    static constexpr const char* TypeName = "Victim";
    static void Describe(engine::TypeBuilder<Victim>& type) {
        type.Operation("DamagePlayer", &Victim::DamagePlayer);
    }
    float taken = 0;
    int hits = 0;
    void DamagePlayer(float damage) {
        taken += damage;
        ++hits;
    }
};

struct CreatureStage : NavStage {
    // The base class supplies the world, so it exists before these initialisers run. The player
    // must stay above victim, which is added to it.
    engine::GameObject& player = world.CreateObject("Player");
    Victim& victim = player.AddComponent<Victim>();

    CreatureStage() { player.SetTag("Player"); }

    creatures::CreatureAgent& Creature(Vector3 position, int health = 30) {
        // Kept out of the world until its fields are set, so that the checks made on adoption see
        // the test's values and not the defaults.
        auto object = world.CreateDetached("Beast");
        object->SetTag("Enemy");
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        object->AddComponent<engine::SphereCollider>().SetRadius(0.8f);
        auto& legs = object->AddComponent<engine::NavMeshAgent>();
        legs.speed = 4;
        auto& creature = object->AddComponent<creatures::CreatureAgent>();
        creature.currentHealth = health;
        creature.attackDamage = 7;
        creature.attackRange = 2.5f;
        creature.attackInterval = 1;
        // The object is moved away here, so the component is fetched again through what Adopt
        // returns.
        return *world.Adopt(std::move(object), &level).GetComponent<creatures::CreatureAgent>();
    }
};

TEST(CreatureAgentTest, WalksToThePlayerAndAttacksItByNameInReach) {
    CreatureStage s;
    s.player.GetTransform().SetPosition({10, 0, 10});
    creatures::CreatureAgent& beast = s.Creature({-10, 0, -10});
    // The two start about 28.3 apart. Less the reach of 2.5, at speed 4, that is roughly 6.5 s of
    // walking, so 12 s leaves room for turning and starting.
    ASSERT_TRUE(s.RunUntil([&] { return s.victim.hits > 0; }, 12.0f));
    EXPECT_LE(Flat(beast.GetTransform().Position(), {10, 0, 10}), 2.5f);
    EXPECT_EQ(s.victim.taken, 7.0f);
    s.Frames(125); // about two more attack intervals
    // The first hit and two more make three; one either way is allowed for timing.
    EXPECT_GE(s.victim.hits, 2);
    EXPECT_LE(s.victim.hits, 4);
}

TEST(CreatureAgentTest, TheHitThatEmptiesItsHealthKillsItAndNothingLandsAfter) {
    CreatureStage s;
    s.player.GetTransform().SetPosition({15, 0, 15});
    creatures::CreatureAgent& beast = s.Creature({0, 0, 0}, 12);
    s.Frames(2);
    beast.TakeDamage(5);
    beast.TakeDamage(5);
    EXPECT_FALSE(beast.isDead);
    beast.TakeDamage(5);
    EXPECT_TRUE(beast.isDead);
    // Health goes 12, 7, 2, -3. It is not clamped at zero, and the fourth hit changes nothing
    // because a dead creature takes no more damage.
    EXPECT_EQ(beast.currentHealth, -3);
    beast.TakeDamage(5);
    EXPECT_EQ(beast.currentHealth, -3);
    EXPECT_FALSE(beast.Owner().GetComponent<engine::SphereCollider>()->Enabled());
    const Vector3 at = beast.GetTransform().Position();
    s.Frames(60);
    EXPECT_LT(Flat(beast.GetTransform().Position(), at), 0.5f) << "a dead creature stays down";
    EXPECT_EQ(s.victim.hits, 0);
    // With the 60 frames above this makes 6 s since the death. beast must not be used afterwards,
    // as its object is gone.
    s.Frames(5 * 60);
    EXPECT_EQ(s.world.Find("Beast"), nullptr) << "the body goes after corpseTime";
}

TEST(CreatureAgentTest, NegativeHealthIsNamedAndAMissingPlayerIsWaitedFor) {
    CreatureStage s;
    s.player.SetActive(false);
    creatures::CreatureAgent& beast = s.Creature({0, 0, 0}, -4);
    EXPECT_TRUE(s.world.Log().Contains("CreatureAgent on 'Beast': currentHealth must be 0 or more, got -4"));
    EXPECT_EQ(beast.currentHealth, 100);
    s.Frames(30);
    EXPECT_FALSE(beast.isDead);
    // The player object exists but is inactive, and the creature treats that as having no target.
    EXPECT_EQ(beast.Target(), nullptr);
}

} // namespace
