/*
 * Checks how TemplatePool lends out copies of a template, takes them back and lends them again.
 * Each test takes a copy, gives it back at once or after a delay, and steps frames, since a give
 * takes effect only as frames run. The results are read from the pool's counts, the copy's active
 * state and the order of hooks in the journal.
 */
#include "engine/scene/TemplatePool.h"

#include "engine/scene/Template.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace scenetest {
namespace {

using ::testing::ElementsAre;

// Both root and child carry a Probe, so the journal shows that hooks reach the whole copy and in
// which order.
const char* const Spark = R"({
  "id": "spark", "name": "Spark", "components": [{"type": "Probe", "label": "spark"}],
  "children": [{"id": "glow", "name": "Glow", "components": [{"type": "Probe", "label": "glow"}]}]
})";

class TemplatePoolTest : public ::testing::Test {
protected:
    TemplatePoolTest() : pool(t.world.AddSystem(std::make_unique<TemplatePool>(t.world))) {
        std::string error;
        auto* added =
            t.assets->Add(Template::AssetKind,
                          std::make_unique<Template>("Spark", Json::parse(Spark), "spark.json"), error);
        spark = static_cast<const Template*>(added);
    }
    std::vector<std::string>& Lines() { return t.journal->lines; }

    // Must stay above pool: members are built in declaration order, and pool is initialised from
    // t.world.
    TestWorld t;
    TemplatePool& pool;
    const Template* spark = nullptr;
};

TEST_F(TemplatePoolTest, AGivenBackCopyLeavesAtTheEndOfTheFrameAndComesBackWithOnEnableOnly) {
    GameObject& first = pool.Take(*spark, {1, 2, 3}, Quaternion::Identity());
    t.Frame();
    EXPECT_THAT(Lines(), ElementsAre("Awake spark", "OnEnable spark", "Awake glow", "OnEnable glow",
                                     "Start spark", "Start glow"));
    // Cleared between phases so that each expectation sees only the hooks of its own step.
    Lines().clear();

    pool.Give(first);
    EXPECT_TRUE(first.ActiveSelf()) << "still in the scene for the rest of the frame";
    t.Frame();
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_THAT(Lines(), ElementsAre("OnDisable spark", "OnDisable glow"));
    EXPECT_EQ(pool.IdleCount(), 1u);
    Lines().clear();

    GameObject& again = pool.Take(*spark, {4, 5, 6}, Quaternion::Euler(0, 90, 0));
    // The same object returns, so Awake and Start, which ran in its first use, must not show up
    // again below.
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.ActiveInHierarchy());
    EXPECT_EQ(again.GetTransform().Position(), (Vector3{4, 5, 6}));
    EXPECT_EQ(again.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0));
    t.Frame();
    EXPECT_THAT(Lines(), ElementsAre("OnEnable spark", "OnEnable glow"));
    EXPECT_EQ(pool.CopyCount(), 1u);
    EXPECT_EQ(pool.IdleCount(), 0u);
}

TEST_F(TemplatePoolTest, ADelayedGiveFromAnEarlierUseDoesNotCutTheNextUseShort) {
    GameObject& copy = pool.Take(*spark, {}, Quaternion::Identity());
    pool.Give(copy, 1.0f); // its life
    pool.Give(copy);       // it ended early
    t.Frame();
    ASSERT_FALSE(copy.ActiveSelf());
    pool.Take(*spark, {}, Quaternion::Identity());
    // 90 frames are 1.5 s, well past the 1 s give left over from the first use.
    for (int i = 0; i < 90; ++i)
        t.Frame();
    EXPECT_TRUE(copy.ActiveSelf()) << "the first use's 1 s give belongs to that use only";
}

TEST_F(TemplatePoolTest, ADelayedGiveWaitsItsGameTime) {
    GameObject& copy = pool.Take(*spark, {}, Quaternion::Identity());
    pool.Give(copy, 0.5f);
    // 29 frames are about 0.483 s, still short of 0.5 s. Frame 30 lands right on the limit, where
    // float rounding could decide either way, so the copy is checked again only after frame 31, at
    // about 0.517 s.
    for (int i = 0; i < 29; ++i)
        t.Frame();
    EXPECT_TRUE(copy.ActiveSelf());
    t.Frame();
    t.Frame();
    EXPECT_FALSE(copy.ActiveSelf());
}

TEST_F(TemplatePoolTest, ACopyMadeElsewhereIsDestroyedAndCopiesGoneWithTheirSceneAreNotReused) {
    // Made without the pool, so the pool has no record of it and it never enters the counts below.
    GameObject& made = Instantiate(t.world, *spark, {}, Quaternion::Identity());
    pool.Give(made);
    t.Frame();
    EXPECT_EQ(t.world.Find("Spark"), nullptr);

    GameObject& copy = pool.Take(*spark, {}, Quaternion::Identity());
    pool.Give(copy);
    t.Frame();
    // The copy goes with the scene, so the reference to it must not be used from here on.
    t.world.UnloadScene();
    EXPECT_EQ(pool.IdleCount(), 0u);
    GameObject& fresh = pool.Take(*spark, {}, Quaternion::Identity());
    EXPECT_TRUE(fresh.ActiveInHierarchy());
    EXPECT_EQ(pool.CopyCount(), 2u) << "a record of the gone copy may stay until the list is pruned";
}

} // namespace
} // namespace scenetest
