/*
 * Checks that a batch of detached roots handed to World::AdoptAll is findable as a whole before
 * the first Awake runs, and that each object's active state is read when its own turn comes. Both
 * tests build the roots outside the world, keep references to their components, move the vector in
 * and then read what Awake left behind.
 */
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

class Driver : public engine::Component {
public:
    static constexpr const char* TypeName = "Driver";
};

// Looks the driver up in its creation step, as level objects do.
class Seeker : public engine::Component {
public:
    static constexpr const char* TypeName = "Seeker";
    void Awake() override { found = GetWorld().FindObjectOfType<Driver>(); }
    Driver* found = nullptr;
};

TEST(AdoptAll, CreationStepsSeeObjectsFurtherDownTheFile) {
    engine::World world;
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    roots.push_back(world.CreateDetached("seeker"));
    auto& seeker = roots.back()->AddComponent<Seeker>();
    roots.push_back(world.CreateDetached("driver"));
    auto& driver = roots.back()->AddComponent<Driver>();
    auto hidden = world.CreateDetached("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Driver>();
    // The order becomes seeker, hidden, driver, so a search that accepted inactive objects would
    // meet the wrong Driver first. Shifting the vector moves only the owning pointers, so `seeker`
    // and `driver` still refer to live components.
    roots.insert(roots.begin() + 1, std::move(hidden));

    world.AdoptAll(std::move(roots));
    EXPECT_EQ(seeker.found, &driver) << "the inactive driver before it must not count";
    EXPECT_EQ(world.Roots().size(), 3u);
}

// A creation step that hides a later object keeps its creation step from running.
class Hider : public engine::Component {
public:
    static constexpr const char* TypeName = "Hider";
    void Awake() override { GetWorld().FindAnyByName("late")->SetActive(false); }
};

class Counter : public engine::Component {
public:
    static constexpr const char* TypeName = "Counter";
    void Awake() override { ++awakes; }
    int awakes = 0;
};

TEST(AdoptAll, ObjectHiddenByAnEarlierCreationStepIsNotCreated) {
    engine::World world;
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    roots.push_back(world.CreateDetached("hider"));
    roots.back()->AddComponent<Hider>();
    roots.push_back(world.CreateDetached("late"));
    auto& counter = roots.back()->AddComponent<Counter>();
    world.AdoptAll(std::move(roots));
    // Awake is postponed, not lost: it is skipped while "late" is inactive and runs once on the
    // first activation, taking the count from 0 to 1.
    EXPECT_EQ(counter.awakes, 0);
    world.FindAnyByName("late")->SetActive(true);
    EXPECT_EQ(counter.awakes, 1);
}

} // namespace
