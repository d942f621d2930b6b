/*
 * Tests how Instance() finds, makes and remembers the one component of a type in a world. The
 * fixture hands its own world to SingletonPatternBase before each test and takes it away
 * afterwards, and Instance() searches that world. The cases follow the cached result through its
 * life: found in the scene or made on demand, kept while its object is inactive, kept after
 * Destroy until the frame ends, and replaced once the object is gone.
 */
#include "game/core/SingletonPattern.h"

#include "engine/core/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// The starting value of 7 lets a test recognise a driver built with its defaults.
struct Driver : SingletonPattern<Driver> {
    static constexpr const char* TypeName = "Driver";
    int value = 7;
};

class SingletonPatternTest : public ::testing::Test {
protected:
    void SetUp() override { SingletonPatternBase::SetWorld(&world_); }
    // The world is a member of the fixture and is destroyed after this, so the base must not go on
    // pointing to it.
    void TearDown() override { SingletonPatternBase::SetWorld(nullptr); }

    Driver& AddDriver(const std::string& name, bool active = true) {
        engine::GameObject& object = world_.CreateObject(name);
        Driver& driver = object.AddComponent<Driver>();
        object.SetActive(active);
        return driver;
    }
    void NextFrame() { world_.Frame(1.0f / 60.0f); }

    engine::World world_;
};

TEST_F(SingletonPatternTest, FindsTheActiveInstanceOfTheScene) {
    // Added first, so a search that took the first driver without looking at its state would
    // return this one.
    AddDriver("inactive driver", false);
    Driver& active = AddDriver("level driver");
    EXPECT_EQ(Driver::Instance(), &active);
}

TEST_F(SingletonPatternTest, InASceneWithoutOneMakesAnEmptyObjectWithADefaultT) {
    Driver* made = Driver::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 7);
    ASSERT_EQ(world_.Roots().size(), 1u);
    EXPECT_EQ(&made->Owner(), world_.Roots()[0].get());
    // The Driver is the object's only component, and the object has no children.
    EXPECT_EQ(made->Owner().Components().size(), 1u);
    EXPECT_EQ(made->Owner().ChildCount(), 0);
    EXPECT_TRUE(made->Owner().ActiveInHierarchy());

    EXPECT_EQ(Driver::Instance(), made);
    // Asking again must give the cached driver without making a second object.
    EXPECT_EQ(world_.Roots().size(), 1u);
}

TEST_F(SingletonPatternTest, AnInactiveTIsNotFound) {
    Driver& hidden = AddDriver("hidden", false);
    Driver* made = Driver::Instance();
    EXPECT_NE(made, &hidden);
    // One root is the hidden driver's object and the other is the one Instance() made, so the
    // hidden driver was passed over but left in the scene.
    EXPECT_EQ(world_.Roots().size(), 2u);
}

TEST_F(SingletonPatternTest, KeepsItsCachedInstanceWhileThatObjectLives) {
    Driver& first = AddDriver("first");
    ASSERT_EQ(Driver::Instance(), &first);

    // A fresh search would now find the other driver; the cache still wins, because its
    // object was deactivated, not destroyed.
    engine::GameObject& parent = world_.CreateObject("parent");
    // The driver is switched off through a parent, so its object becomes inactive without a
    // SetActive call of its own.
    first.Owner().SetParent(&parent);
    AddDriver("second");
    parent.SetActive(false);
    EXPECT_EQ(Driver::Instance(), &first);
}

// One way for a driver to lose its object. The name becomes the suffix of the test's name.
struct Loss {
    const char* name;
    std::function<void(engine::World&, Driver&)> destroy;
};

class SingletonPatternLossTest : public SingletonPatternTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(SingletonPatternLossTest, AfterItsObjectIsDestroyedTheNewSceneInstanceIsFound) {
    Driver& old = AddDriver("old driver");
    ASSERT_EQ(Driver::Instance(), &old);

    GetParam().destroy(world_, old);
    // A destroyed object stays until the frame ends, so one frame has to pass before a new search
    // can be expected. From here on, old must not be used.
    NextFrame();
    ASSERT_TRUE(world_.Roots().empty());

    Driver& fresh = AddDriver("new driver");
    EXPECT_EQ(Driver::Instance(), &fresh);
}

INSTANTIATE_TEST_SUITE_P(Losses, SingletonPatternLossTest,
                         ::testing::Values(Loss{"SceneReplaced",
                                                [](engine::World& w, Driver&) {
                                                    w.UnloadScene();
                                                }},
                                           Loss{"ObjectDestroyed",
                                                [](engine::World& w, Driver& d) {
                                                    w.Destroy(&d.Owner());
                                                }}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SingletonPatternTest, ADestroyedObjectCountsUntilTheEndOfTheFrame) {
    Driver& old = AddDriver("old driver");
    ASSERT_EQ(Driver::Instance(), &old);
    world_.Destroy(&old.Owner());
    // No frame has run since Destroy, so the object still exists and the cached pointer is still
    // good.
    EXPECT_EQ(Driver::Instance(), &old);
}

TEST_F(SingletonPatternTest, WithoutAWorldASearchIsRefusedWithAReason) {
    // Undoes what SetUp did, for this test alone.
    SingletonPatternBase::SetWorld(nullptr);
    try {
        Driver::Instance();
        FAIL() << "expected a refusal";
    } catch (const std::logic_error& e) {
        // The message must name SetWorld, so that whoever meets the exception learns which call
        // has to come first.
        EXPECT_NE(std::string(e.what()).find("SetWorld"), std::string::npos) << e.what();
    }
}

} // namespace
