/*
 * Tests the tasks done on foot, with the digger or on arrival: picking people up, clearing an
 * obstacle, moving the digger's arm, delivering to the hospital and reaching the goal. A test
 * builds a MissionStage, adds its objects, opens the level and then hands trigger, collision or
 * pointer events to the component, stepping frames where the work is done per frame. Results are
 * read from which objects are active, from the arm's rotation and from the LevelManager's
 * Objectives, which counts down. The objects are set up before Drive, since opening the level
 * wires them in.
 */
#include "engine/physics/Collision.h"
#include "game/missions/DiggerWork.h"
#include "game/missions/FinalObj.h"
#include "game/missions/HospitalPoint.h"
#include "game/missions/RemoveObject.h"
#include "tests/game/missions/MissionStage.h"

#include <cmath>
#include <gtest/gtest.h>

namespace missions_test {
namespace {

// A person waiting at its site: the site (parent) holds the person, its arrow and its hint.
struct Person {
    // The position is given to the site, not the person, and the person follows as its child.
    // Picking the person up hides the whole site.
    Person(MissionStage& s, const std::string& tag, engine::Vector3 at) {
        engine::World& w = s.stage.world;
        site = &w.CreateObject("Site " + tag, s.root);
        site->GetTransform().SetPosition(at);
        engine::GameObject& person = w.CreateObject("Person " + tag, site);
        // The tag decides which child of the robot appears on pick-up: 3 for "Person2", 0 for the
        // other tags tried below.
        person.SetTag(tag);
        arrow = &w.CreateObject("Arrow", site);
        hint = &w.CreateObject("Hint " + tag, site);
        hint->AddComponent<engine::Animator>().SetEnabled(false);
        task = &person.AddComponent<RemoveObject>();
        task->buttons = {hint};
    }
    engine::GameObject* site = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::GameObject* hint = nullptr;
    RemoveObject* task = nullptr;
};

// The person stands at z = 40, so a player at 19.99 is 20.01 away and gets no hint, while one at
// 20.0 is exactly 20 away and does: the limit is inclusive.
TEST(RemoveObjectTest, TheHintComesAtExactlyTwentyUnitsAndOnlyOnce) {
    MissionStage s(1);
    Person person(s, "Person1", {0.0f, 0.0f, 40.0f});
    LevelManager& driver = s.Drive();
    engine::Transform& player = driver.PlayerMain->GetTransform();
    player.SetPosition({0.0f, 0.0f, 19.99f});
    s.stage.Step();
    EXPECT_FALSE(person.task->show);
    EXPECT_FALSE(s.helpImage->ActiveSelf());
    player.SetPosition({0.0f, 0.0f, 20.0f});
    s.stage.Step();
    EXPECT_TRUE(person.task->show);
    EXPECT_TRUE(s.helpImage->ActiveSelf());
    EXPECT_TRUE(person.hint->GetComponent<engine::Animator>()->Enabled());
    // The help is closed by hand, then the player goes out to 40 units and back to 10. A task that
    // tested distance alone would open the help again.
    s.helpImage->SetActive(false);
    player.SetPosition({0.0f, 0.0f, 0.0f});
    s.stage.Step();
    player.SetPosition({0.0f, 0.0f, 30.0f});
    s.stage.Step();
    EXPECT_FALSE(s.helpImage->ActiveSelf()) << "the hint is given once";
}

struct CarryCase {
    const char* tag;
    int child;
};
class PersonCarried : public ::testing::TestWithParam<CarryCase> {};

// At z = 5 the person is near enough for the first step to give the hint, so the test can also see
// the pick-up take it away. The truck enters first and must change nothing; the loop then checks
// all five children, so a second one switched on by mistake would fail too.
TEST_P(PersonCarried, TheRobotCarriesItAsChildThreeForPerson2AndChildZeroOtherwise) {
    MissionStage s(1);
    Person person(s, GetParam().tag, {0.0f, 0.0f, 5.0f});
    s.Drive();
    s.stage.Step();
    ASSERT_TRUE(s.helpImage->ActiveSelf());
    person.task->OnTriggerEnter(*s.truckCollider);
    EXPECT_TRUE(person.site->ActiveSelf()) << "only the robot picks a person up";
    person.task->OnTriggerEnter(*s.robotCollider);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.carried[static_cast<std::size_t>(i)]->ActiveSelf(), i == GetParam().child)
            << "child " << i;
    // ActiveSelf reads an object's own flag, so the arrow and hint must each have been switched
    // off themselves; being under a hidden site would not be enough.
    EXPECT_FALSE(person.site->ActiveSelf());
    EXPECT_FALSE(person.arrow->ActiveSelf());
    EXPECT_FALSE(person.hint->ActiveSelf());
    EXPECT_FALSE(person.hint->GetComponent<engine::Animator>()->Enabled());
    EXPECT_FALSE(s.helpImage->ActiveSelf());
}

// The last two tags show that child 0 is the fallback and not something tied to "Person1".
INSTANTIATE_TEST_SUITE_P(Cases, PersonCarried,
                         ::testing::Values(CarryCase{"Person1", 0}, CarryCase{"Person2", 3},
                                           CarryCase{"Untagged", 0}, CarryCase{"Visitor", 0}));

TEST(RemoveObjectTest, OnlyTheDiggerClearsAnObstacle) {
    MissionStage s(1);
    engine::World& w = s.stage.world;
    engine::GameObject& rocks = w.CreateObject("Rocks", s.root);
    // Far outside the 20-unit hint distance, so the step after Drive does not bring the hint into
    // this test.
    rocks.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    engine::GameObject& tip = s.Hidden("Tip");
    tip.AddComponent<engine::Animator>();
    engine::GameObject& raise = s.Hidden("Raise");
    auto& task = rocks.AddComponent<RemoveObject>();
    task.buttons = {&tip, &raise};
    engine::GameObject& digger = w.CreateObject("digger", s.root);
    engine::GameObject& lifter = w.CreateObject("Lifter", &digger);
    // First child of the digger's first child, the same place the Digger struct below uses. It
    // starts hidden, so finding it active shows that clearing the rocks filled the bucket.
    engine::GameObject& load = s.Hidden("Load", &lifter);
    s.Drive();
    s.stage.Step();

    engine::Collision truck;
    truck.gameObject = s.stage.vehicle;
    task.OnCollisionEnter(truck);
    EXPECT_TRUE(rocks.ActiveSelf());
    EXPECT_FALSE(tip.ActiveSelf());

    engine::Collision dig;
    dig.gameObject = &digger;
    task.OnCollisionEnter(dig);
    EXPECT_FALSE(rocks.ActiveSelf());
    EXPECT_TRUE(tip.ActiveSelf());
    EXPECT_TRUE(raise.ActiveSelf());
    EXPECT_TRUE(load.ActiveSelf());
}

// The digger's lifter: the player object's first child, its load the lifter's first child.
struct Digger {
    // `startX` is the x part of a unit quaternion turning about the x axis alone, and w follows
    // from x² + w² = 1: for -0.69, w = sqrt(1 - 0.4761), about 0.724. It must lie within -1..1, or
    // the square root has no real value.
    explicit Digger(MissionStage& s, float startX) {
        engine::World& w = s.stage.world;
        body = &w.CreateObject("digger", s.root);
        lifter = &w.CreateObject("Lifter", body);
        load = &w.CreateObject("Load", lifter);
        const float w0 = std::sqrt(1.0f - startX * startX);
        lifter->GetTransform().SetLocalRotation({startX, 0.0f, 0.0f, w0});
        tip = &s.Hidden("Tip").AddComponent<DiggerWork>();
        // This flag is what separates tipping from raising; both buttons are the same component.
        tip->down = true;
        raise = &s.Hidden("Raise").AddComponent<DiggerWork>();
        // The stage's own callback is kept and run first, or the LevelManager would lose its
        // widgets. PlayerMain is replaced after it, because the lifter is looked up as the player
        // object's first child.
        s.stage.beforeOpen = [previous = s.stage.beforeOpen, this](LevelManager& d) {
            previous(d);
            d.PlayerMain = body;
        };
    }
    // A quaternion part, not an angle: x is the sine of half the turn, so -0.7 is about -89
    // degrees and 0 is level.
    float X() const { return lifter->GetTransform().LocalRotation().x; }
    engine::GameObject* body = nullptr;
    engine::GameObject* lifter = nullptr;
    engine::GameObject* load = nullptr;
    DiggerWork* tip = nullptr;
    DiggerWork* raise = nullptr;
};

// Starts about 6 degrees below level, so the arm has to turn before the load can go.
TEST(DiggerWorkTest, TippingPastLevelEmptiesTheBucketAndThenHoldsTheArm) {
    MissionStage s(1);
    Digger digger(s, -0.05f);
    s.Drive();
    digger.tip->Owner().SetActive(true);
    s.stage.Step();
    EXPECT_EQ(digger.tip->lifter.Get(), digger.lifter);
    digger.tip->OnPointerDown({});
    int frames = 0;
    // The cap ends the loop if the bucket is never emptied; the check on the load then fails
    // instead of the test hanging.
    while (digger.load->ActiveSelf() && frames < 600) {
        s.stage.Step();
        ++frames;
    }
    EXPECT_FALSE(digger.load->ActiveSelf());
    EXPECT_GT(digger.X(), 0.0f);
    // Compared for exact equality after another second of holding, so even a tiny further turn
    // would fail.
    const float held = digger.X();
    s.stage.Run(1.0);
    EXPECT_EQ(digger.X(), held) << "past 0 the tipping button only empties the bucket";
    digger.tip->OnPointerUp({});
    // Releasing the button does not reset `amount`. Its sign gives the direction: positive for
    // tipping, negative for raising.
    EXPECT_GT(digger.tip->amount, 0.0f) << "the step keeps what it grew to";
}

// With x = 0.1 the arm is past level from the start, so holding the button must empty the bucket
// without a single turn; the whole quaternion is compared.
TEST(DiggerWorkTest, HoldingTippingWhenAlreadyPastLevelOnlyHidesTheLoad) {
    MissionStage s(1);
    Digger digger(s, 0.1f);
    s.Drive();
    digger.tip->Owner().SetActive(true);
    s.stage.Step();
    const engine::Quaternion before = digger.lifter->GetTransform().LocalRotation();
    digger.tip->OnPointerDown({});
    s.stage.Step(3);
    EXPECT_FALSE(digger.load->ActiveSelf());
    EXPECT_EQ(digger.lifter->GetTransform().LocalRotation(), before);
}

// The limit is tested before a turn is made, not after, so the last turn begins above -0.7 and
// ends a little below it. The window from -0.72 to -0.7 allows that one overshoot but not a second
// run of turns, and `moving` above 1 shows the arm got there gradually.
TEST(DiggerWorkTest, RaisingStopsOnceTheArmIsPastMinusPointSeven) {
    MissionStage s(1);
    Digger digger(s, -0.69f);
    s.Drive();
    digger.raise->Owner().SetActive(true);
    s.stage.Step();
    digger.raise->OnPointerDown({});
    float last = digger.X();
    int moving = 0;
    for (int frame = 0; frame < 300; ++frame) {
        s.stage.Step();
        if (digger.X() != last)
            ++moving;
        last = digger.X();
    }
    EXPECT_GT(moving, 1);
    EXPECT_LT(last, -0.7f) << "the step that starts above the limit ends beyond it";
    EXPECT_GT(last, -0.72f);
    EXPECT_TRUE(digger.load->ActiveSelf()) << "raising never empties the bucket";
    EXPECT_LT(digger.raise->amount, 0.0f);
}

// Objectives goes 3, 2, 0: nothing for empty hands or the truck, one for the person in child 0,
// then two in a single visit when children 0 and 3 are both carried.
TEST(HospitalPointTest, ArrivalsCountOnlyThePersonsCarriedEachOnceAndNeverForTheVehicle) {
    MissionStage s(3);
    engine::GameObject& door = s.stage.world.CreateObject("Hospital", s.root);
    auto& hospital = door.AddComponent<HospitalPoint>();
    LevelManager& driver = s.Drive();
    hospital.OnTriggerEnter(*s.robotCollider);
    hospital.OnTriggerEnter(*s.robotCollider);
    EXPECT_EQ(driver.Objectives, 3) << "empty-handed visits count nothing";

    // The person is already on the robot when the truck enters, so the unchanged count is down to
    // the collider and not to empty hands.
    s.carried[0]->SetActive(true);
    hospital.OnTriggerEnter(*s.truckCollider);
    EXPECT_EQ(driver.Objectives, 3) << "the vehicle never delivers";
    hospital.OnTriggerEnter(*s.robotCollider);
    EXPECT_EQ(driver.Objectives, 2);
    EXPECT_FALSE(s.carried[0]->ActiveSelf()) << "the delivery takes the person off the robot";
    hospital.OnTriggerEnter(*s.robotCollider);
    EXPECT_EQ(driver.Objectives, 2) << "each person counts once";

    s.carried[0]->SetActive(true);
    s.carried[3]->SetActive(true);
    s.carried[1]->SetActive(true); // not a carrying place
    hospital.OnTriggerEnter(*s.robotCollider);
    EXPECT_EQ(driver.Objectives, 0);
    EXPECT_TRUE(s.carried[1]->ActiveSelf());
}

class GoalReached : public ::testing::TestWithParam<bool> {};

// Two objectives leave room to notice a double count: one arrival gives 1, a second one counted
// would give 0.
TEST_P(GoalReached, TheGoalCountsTheFirstArrivalOfEitherFormOnce) {
    MissionStage s(2);
    engine::World& w = s.stage.world;
    engine::GameObject& point = w.CreateObject("Goal", s.root);
    auto& goal = point.AddComponent<FinalObj>();
    point.AddComponent<minimap::MinimapMarker>();
    engine::GameObject& effect = w.CreateObject("Effect", &point);
    goal.sciFiEffects = &effect;
    LevelManager& driver = s.Drive();
    // The parameter is true for robot first. One branch is cast to the base class because the two
    // collider types have no common type that the conditional could choose by itself.
    engine::Collider& first =
        GetParam() ? static_cast<engine::Collider&>(*s.robotCollider) : *s.truckCollider;
    engine::Collider& second =
        GetParam() ? static_cast<engine::Collider&>(*s.truckCollider) : *s.robotCollider;
    goal.OnTriggerEnter(first);
    EXPECT_EQ(driver.Objectives, 1);
    EXPECT_FALSE(goal.once);
    EXPECT_FALSE(effect.ActiveSelf());
    goal.OnTriggerEnter(second);
    goal.OnTriggerEnter(first);
    EXPECT_EQ(driver.Objectives, 1);
    s.stage.Step();
    // Fetched again from the object after a step, since a pointer kept from before would refer to
    // a removed component.
    EXPECT_EQ(point.GetComponent<minimap::MinimapMarker>(), nullptr) << "the marker removed itself";
}

INSTANTIATE_TEST_SUITE_P(VehicleOrRobot, GoalReached, ::testing::Bool());

// sciFiEffects is left unset and there is no marker, so the goal must count without either.
TEST(GoalReachedTest, AGoalWithoutEffectStillCounts) {
    MissionStage s(1);
    auto& goal = s.stage.world.CreateObject("Goal", s.root).AddComponent<FinalObj>();
    LevelManager& driver = s.Drive();
    goal.OnTriggerEnter(*s.truckCollider);
    EXPECT_EQ(driver.Objectives, 0);
}

} // namespace
} // namespace missions_test
