/*
 * Tests towing from parking at a pick-up to the last delivery, and the refusal of bad tow jobs at
 * the level start. The TowPoint tests deliver trigger entries and exits and run frames while the
 * parking ring fills. The tow tests skip the ring by calling CarParked and then go through Tow,
 * EnableStopButton, TowStop and the drop-off's CarParked, in that order, because each stage
 * prepares the next. The refusal tests spoil one thing in the jobs before Play and read the log.
 */
#include "tests/game/missions/MissionStage.h"

#include <gtest/gtest.h>

namespace missions_test {
namespace {

TEST(TowPointTest, TheRingFillsInTwoAndAHalfSecondsAndItsFirstFullFrameParksTheTruck) {
    MissionStage s(3);
    s.AddTowing(3);
    LevelManager& driver = s.Drive();
    TowPoint& pick = *s.picks[0];
    pick.OnTriggerEnter(*s.truckCollider);
    EXPECT_TRUE(pick.startParking);
    EXPECT_TRUE(s.parkingImage->ActiveSelf());
    EXPECT_EQ(s.ring->FillAmount(), 0.0f);
    int frames = 0;
    float before = 0.0f;
    // `before` is taken ahead of each step because parking empties the ring within the same step
    // that fills it; afterwards the fill reads 0 and shows nothing. The limit of 200 frames ends
    // the loop if the truck is never parked.
    while (!pick.isParked && frames < 200) {
        before = s.ring->FillAmount();
        s.stage.Step();
        ++frames;
    }
    // 0.4 a second at 60 frames a second: 150 frames, one more when the sum falls a hair short.
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 151);
    EXPECT_LT(before, 1.0f) << "the frame before was not yet full";
    EXPECT_FALSE(pick.startParking);
    EXPECT_EQ(s.ring->FillAmount(), 0.0f);
    EXPECT_FALSE(s.parkingImage->ActiveSelf());
    EXPECT_FALSE(pick.Arrow->ActiveSelf());
    EXPECT_FALSE(pick.Owner().Child(0)->ActiveSelf()) << "the point's first child goes";
    // Parked means held: the body is made kinematic and the transform button stops responding
    // until the delivery gives it back.
    EXPECT_TRUE(s.body->IsKinematic());
    EXPECT_TRUE(pick.Owner().GetComponent<minimap::MinimapMarker>()->hidden);
    EXPECT_TRUE(pick.DestinationPoint->ActiveSelf());
    EXPECT_FALSE(s.transformButton->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(s.towButton->ActiveSelf());
    // Parking at a pick-up counts for nothing; objectives change with deliveries.
    EXPECT_EQ(driver.Objectives, 3);
}

// The fill grows by 0.4 a second: 2 s gives 0.8, and 1 s after coming back gives 0.4. Had the old
// 0.8 been kept, that second would have reached 1.2 and parked the truck. The tolerance of 0.01 is
// a little more than one frame's share, about 0.0067.
TEST(TowPointTest, LeavingBeforeTheRingIsFullResetsItAndComingBackStartsFromNothing) {
    MissionStage s(3);
    s.AddTowing(3);
    s.Drive();
    TowPoint& pick = *s.picks[0];
    pick.OnTriggerEnter(*s.truckCollider);
    s.stage.Run(2.0);
    EXPECT_NEAR(s.ring->FillAmount(), 0.8f, 0.01f);
    pick.OnTriggerExit(*s.truckCollider);
    EXPECT_FALSE(pick.startParking);
    EXPECT_EQ(s.ring->FillAmount(), 0.0f);
    EXPECT_FALSE(s.parkingImage->ActiveSelf());
    s.stage.Run(1.0);
    EXPECT_FALSE(pick.isParked);
    pick.OnTriggerEnter(*s.truckCollider);
    EXPECT_EQ(s.ring->FillAmount(), 0.0f);
    s.stage.Run(1.0);
    EXPECT_NEAR(s.ring->FillAmount(), 0.4f, 0.01f);
    EXPECT_FALSE(pick.isParked);
}

// The robot stays for 3 seconds, longer than the 2.5 a truck needs, so a ring running unseen would
// have parked by then. What the robot does cause is the transform button's animator being enabled
// until it leaves.
TEST(TowPointTest, TheRobotNeverParksItOnlyCallsForTheTruckWhileInThePoint) {
    MissionStage s(3);
    s.AddTowing(3);
    s.Drive();
    s.stage.robot->SetActive(true);
    TowPoint& pick = *s.picks[0];
    auto* attention = s.transformButton->GetComponent<engine::Animator>();
    pick.OnTriggerEnter(*s.robotCollider);
    EXPECT_TRUE(attention->Enabled());
    EXPECT_FALSE(pick.startParking);
    EXPECT_FALSE(s.parkingImage->ActiveSelf());
    s.stage.Run(3.0);
    EXPECT_FALSE(pick.isParked);
    EXPECT_TRUE(attention->Enabled());
    pick.OnTriggerExit(*s.robotCollider);
    EXPECT_FALSE(attention->Enabled());
}

// A transformation hides the form inside the trigger, and a hidden collider sends no exit:
// the point lets it go as if it had left.
TEST(TowPointTest, AFormHiddenInsideThePointLeavesIt) {
    MissionStage s(3);
    s.AddTowing(3);
    s.Drive();
    TowPoint& pick = *s.picks[0];
    pick.OnTriggerEnter(*s.truckCollider);
    s.stage.Run(1.0);
    // No OnTriggerExit is called here; the point has to notice the hidden truck by itself in the
    // next step.
    s.stage.vehicle->SetActive(false);
    s.stage.Step();
    EXPECT_FALSE(pick.startParking);
    EXPECT_FALSE(s.parkingImage->ActiveSelf());
    EXPECT_EQ(s.ring->FillAmount(), 0.0f);
    // One second before hiding and two after make 3, enough to fill the ring if it had gone on
    // running.
    s.stage.Run(2.0);
    EXPECT_FALSE(pick.isParked) << "a hidden truck never parks";

    // The same for the robot, whose entry has one thing to undo: the enabled animator.
    s.stage.robot->SetActive(true);
    auto* attention = s.transformButton->GetComponent<engine::Animator>();
    pick.OnTriggerEnter(*s.robotCollider);
    EXPECT_TRUE(attention->Enabled());
    s.stage.robot->SetActive(false);
    s.stage.Step();
    EXPECT_FALSE(attention->Enabled()) << "the call for the truck stops with the robot gone";
}

// Drop-offs start hidden, hence the SetActive. No frame runs between the second entry and the
// check, so the fill must be exactly equal. The exit at the end of each round clears the ring,
// which both points share.
TEST(TowPointTest, APickUpOrDropOffThatIsParkingIgnoresFurtherEntries) {
    MissionStage s(3);
    s.AddTowing(3);
    s.Drive();
    for (TowPoint* point : {s.picks[0], s.drops[0]}) {
        point->Owner().SetActive(true);
        point->OnTriggerEnter(*s.truckCollider);
        s.stage.Run(1.0);
        const float fill = s.ring->FillAmount();
        point->OnTriggerEnter(*s.truckCollider);
        EXPECT_EQ(s.ring->FillAmount(), fill) << point->Owner().Name() << ": the ring was not restarted";
        point->OnTriggerExit(*s.truckCollider);
    }
}

TEST(TowTest, TheHookStandsInAtTowPosAndTheStopHangsCarNumberOneFromTheCraneAtFollowDistanceTen) {
    MissionStage s(3);
    s.AddTowing(3, {2, 3, 1});
    LevelManager& driver = s.Drive();
    s.picks[0]->CarParked();
    driver.Tow();
    EXPECT_TRUE(s.towAnimation->ActiveSelf());
    EXPECT_FALSE(s.truckModel->ActiveSelf());
    // A reference into the job list, good while no job is added.
    const auto& job = s.arch->pickpoint[0];
    EXPECT_EQ(s.dummyTruck->GetTransform().Position(), job.TowPos->GetTransform().Position());
    EXPECT_FALSE(s.towStopBtn->ActiveSelf());
    // The stop button depends on this call: the checks on either side show it hidden after Tow and
    // visible after the event.
    s.crane->EnableStopButton(); // the hook animation's event
    EXPECT_TRUE(s.towStopBtn->ActiveSelf());
    driver.TowStop();
    EXPECT_FALSE(s.towAnimation->ActiveSelf());
    EXPECT_TRUE(s.truckModel->ActiveSelf());
    EXPECT_FALSE(s.craneOriginal->ActiveSelf());
    EXPECT_TRUE(s.craneTowed->ActiveSelf());
    // CarNo counts from 1: car 2 is the second model.
    EXPECT_FALSE(s.dummyCars[0]->ActiveSelf());
    EXPECT_TRUE(s.dummyCars[1]->ActiveSelf());
    EXPECT_FALSE(s.dummyCars[2]->ActiveSelf());
    // The car on the ground goes as its model appears on the crane, so it is not seen twice.
    EXPECT_FALSE(job.TowCar->ActiveSelf());
    EXPECT_FALSE(job.PickPoint->ActiveSelf());
    EXPECT_EQ(s.cameraConfig->followDistance, 10.0f);
    // The truck is moved to where the dummy truck stood during the animation, so it reappears in
    // the same spot, free to drive again.
    EXPECT_EQ(s.stage.vehicle->GetTransform().Position(), job.TowPos->GetTransform().Position());
    EXPECT_FALSE(s.body->IsKinematic());

    s.stage.Step();
    s.drops[0]->CarParked();
    EXPECT_FALSE(s.dummyCars[1]->ActiveSelf());
    EXPECT_TRUE(s.craneOriginal->ActiveSelf());
    EXPECT_FALSE(s.craneTowed->ActiveSelf());
    EXPECT_TRUE(s.transformButton->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(s.cameraConfig->followDistance, 10.0f) << "nothing sets the follow distance back";
}

// The two runs bracket the delay: at 2.9 s the animation is still up, at 3.05 s it has ended.
// TowStop is not called, so no car is hung.
TEST(TowTest, StopAnimationShowsTheTruckAndEndsTheHookThreeSecondsLater) {
    MissionStage s(3);
    s.AddTowing(3);
    LevelManager& driver = s.Drive();
    s.picks[0]->CarParked();
    driver.Tow();
    s.crane->StopAnimation();
    s.stage.Run(2.9);
    EXPECT_TRUE(s.towAnimation->ActiveSelf());
    EXPECT_FALSE(s.truckModel->ActiveSelf());
    s.stage.Run(0.15);
    EXPECT_FALSE(s.towAnimation->ActiveSelf());
    EXPECT_TRUE(s.truckModel->ActiveSelf());
    EXPECT_FALSE(s.dummyCars[0]->ActiveSelf()) << "no car is hung without the stop";
}

// Five objectives for three jobs is deliberate: counting one per delivery would end at 2, so
// reading 0 shows that the last delivery sets the count outright.
TEST(TowTest, TheFirstTwoDeliveriesMoveOnAndTheThirdSetsObjectivesToZero) {
    MissionStage s(5);
    s.AddTowing(3);
    LevelManager& driver = s.Drive();
    for (int k = 0; k < 2; ++k) {
        s.TowAndDeliver(k);
        const auto next = static_cast<std::size_t>(k + 1);
        EXPECT_EQ(s.arch->Current, k + 1);
        EXPECT_EQ(driver.Objectives, 5) << "delivery " << k + 1 << " only moves on";
        EXPECT_FALSE(s.drops[static_cast<std::size_t>(k)]->Owner().ActiveSelf());
        EXPECT_FALSE(
            s.drops[static_cast<std::size_t>(k)]->Owner().GetComponent<engine::BoxCollider>()->Enabled());
        EXPECT_TRUE(s.picks[next]->Owner().ActiveSelf());
        EXPECT_FALSE(s.parkingImage->ActiveSelf());
    }
    s.TowAndDeliver(2);
    EXPECT_EQ(driver.Objectives, 0);
    // Current stays on the last index, as there is no fourth job to move to.
    EXPECT_EQ(s.arch->Current, 2);
    EXPECT_TRUE(s.dummyCars[2]->ActiveSelf()) << "the last car stays on the crane";
    EXPECT_TRUE(s.craneTowed->ActiveSelf());
    s.stage.Run(2.1);
    EXPECT_TRUE(s.stage.levelComplete->ActiveSelf() || s.stage.finalComplete->ActiveSelf());
    EXPECT_EQ(s.stage.CountEvents("LevelCompleted_1"), 1);
}

// Tow jobs that could only fail halfway through are refused at the level start.
struct BadJobs {
    // `carNumbers` and `jobs` go to AddTowing, `current` overrides the starting job, and `logged`
    // is a part of the message expected.
    std::vector<int> carNumbers;
    int jobs;
    int current;
    const char* logged;
};

class TowJobRefusal : public ::testing::TestWithParam<BadJobs> {};

TEST_P(TowJobRefusal, TheLevelIsNamedInTheLogAndNotStarted) {
    const BadJobs& c = GetParam();
    MissionStage s(3);
    s.AddTowing(c.jobs, c.carNumbers);
    s.arch->Current = c.current;
    // An empty job list is a fault only when the level has tow points; the site tests open levels
    // with neither. With jobs at 0 AddTowing makes no point, so one is added here.
    if (c.jobs == 0) {
        // Tow points with no job to go with them.
        engine::GameObject& stray = s.stage.world.CreateObject("Stray pick point", s.root);
        stray.AddComponent<TowPoint>();
    }
    s.stage.Play(1);
    EXPECT_TRUE(LogHas(s.stage.world, c.logged)) << c.logged;
    EXPECT_TRUE(LogHas(s.stage.world, "level 1 is refused and not started"));
    // Three signs together: the reason is in the log, the level's root is not shown and no start
    // event is sent.
    EXPECT_FALSE(s.root->ActiveSelf());
    EXPECT_EQ(s.stage.CountEvents("LevelStarted_1"), 0);
}

// Valid cars are 1..3 and Current must be an index into the list, 0..2 for three jobs. One case
// tries 3, the first value too high, and one tries -1, which gets the same wording. The second
// case puts its bad car in job 1, so the index in the message is checked as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowJobRefusal,
    ::testing::Values(BadJobs{{0, 1, 2}, 3, 0, "pickpoint[0].CarNo 0 is outside 1..3"},
                      BadJobs{{1, 4, 2}, 3, 0, "pickpoint[1].CarNo 4 is outside 1..3"},
                      BadJobs{{}, 0, 0, "its pickpoint list is empty"},
                      BadJobs{{1, 2, 3}, 3, 3, "Current 3 is past the last tow job (pickpoint has 3"},
                      BadJobs{{1, 2, 3}, 3, -1, "Current -1 is past the last tow job"}));

// The counterpart to the cases above: without it, a check that refused every level would pass them
// all.
TEST(TowJobRefusal, GoodJobsStartTheLevel) {
    MissionStage s(3);
    s.AddTowing(3);
    s.stage.Play(1);
    EXPECT_TRUE(s.root->ActiveSelf());
    EXPECT_FALSE(LogHas(s.stage.world, "refused"));
}

} // namespace
} // namespace missions_test
