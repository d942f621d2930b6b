/*
 * Runs both ends of a tow job with one component, `isDestination` choosing the end. A player form
 * entering the trigger starts the parking ring, Update fills it, and a full ring leads through
 * CarParked to PickedUp or Delivered. PickedUp freezes the truck and offers the tow button, after
 * which TowController::TowStop releases the truck for the drive to the destination. Delivered
 * advances LevelArchitecture::Current, which TowController also reads, and shows the next pick-up
 * point. The ring and the buttons belong to the level driver, so each step must leave them ready
 * for the next point.
 */
#include "game/missions/TowPoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/LevelArchitecture.h"
#include "game/level/LevelManager.h"
#include "game/missions/MissionLinks.h"
#include "game/missions/TowController.h"
#include "packages/minimap/MinimapMarker.h"

namespace {

// The level in play's tow jobs; a level without them stops the caller like a missing reference.
LevelArchitecture& Jobs(const LevelManager& driver) {
    const Level_Data* level = driver.CurrentLevelData();
    engine::Ref<LevelArchitecture> jobs(level ? level->LevelObject->GetComponent<LevelArchitecture>()
                                              : nullptr);
    return jobs.Required();
}

PickPointData& Job(LevelArchitecture& jobs, int index) {
    // Tested as int before the cast, so a negative index cannot turn into a huge size_t.
    if (index < 0 || index >= static_cast<int>(jobs.pickpoint.size()))
        engine::ThrowMissingReference("PickPointData");
    return jobs.pickpoint[static_cast<std::size_t>(index)];
}

TowController& Crane(const LevelManager& driver) {
    return engine::Ref<TowController>(driver.TowAnimation->GetComponent<TowController>()).Required();
}

} // namespace

void TowPoint::Describe(engine::TypeBuilder<TowPoint>& type) {
    type.Field("DestinationPoint", &TowPoint::DestinationPoint)
        .Field("isDestination", &TowPoint::isDestination)
        .Field("Arrow", &TowPoint::Arrow)
        .Field("isParked", &TowPoint::isParked)
        .Field("startParking", &TowPoint::startParking)
        .Operation("CarParked", &TowPoint::CarParked);
}

std::vector<std::string> TowPoint::MissingReferences() const {
    std::vector<std::string> missing;
    // The two ends use different references: a pick-up point shows and hides three objects, a
    // destination only needs its own box collider to switch off.
    if (!isDestination) {
        if (!DestinationPoint)
            missing.emplace_back("DestinationPoint");
        if (!Arrow)
            missing.emplace_back("Arrow");
        if (!Owner().Child(0))
            missing.emplace_back("first child");
    } else if (!Owner().GetComponent<engine::BoxCollider>()) {
        missing.emplace_back("BoxCollider");
    }
    return missing;
}

engine::Image& TowPoint::Ring() const {
    engine::GameObject& panel = *LevelManager::Instance()->ParkingImage;
    return engine::Ref<engine::Image>(missions::FirstChild(panel).GetComponent<engine::Image>()).Required();
}

// Progress is kept in the image's fill amount and not in this component, so it must be zeroed
// before each new parking.
void TowPoint::ResetRing(bool shown) const {
    Ring().SetFillAmount(0.0f);
    LevelManager::Instance()->ParkingImage->SetActive(shown);
}

void TowPoint::HideMarker() const {
    if (auto* marker = Owner().GetComponent<minimap::MinimapMarker>())
        marker->Hide();
}

// A form hidden while inside the trigger, as when the player changes form, is let go here without
// relying on OnTriggerExit. Update calls this first, so a hidden form's ring does not fill any
// further.
void TowPoint::DropHiddenForms() {
    if (calling_ && !calling_->ActiveInHierarchy()) {
        calling_.Reset();
        missions::SetAnimatorEnabled(*LevelManager::Instance()->TransformButton, false);
    }
    if (startParking && parking_ && !parking_->ActiveInHierarchy()) {
        parking_.Reset();
        startParking = false;
        ResetRing(false);
    }
}

void TowPoint::Update() {
    DropHiddenForms();
    if (!startParking)
        return;
    engine::Image& ring = Ring();
    // From 0 the ring is full once the summed deltaTime reaches 1 / FillRate: a rate of 0.5 would
    // take 2 s, whatever the frame rate.
    ring.SetFillAmount(ring.FillAmount() + Time().deltaTime * FillRate);
    if (ring.FillAmount() >= 1.0f)
        CarParked();
}

void TowPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(missions::PlayerTag))
        return;
    if (!isDestination) {
        // The robot cannot tow, so at a pick-up point it starts no ring; the transform button is
        // animated instead to call for the vehicle.
        if (missions::IsRobot(other.Owner())) {
            calling_ = &other.Owner();
            missions::SetAnimatorEnabled(*LevelManager::Instance()->TransformButton, true);
            return;
        }
        // A further player collider entering while the ring fills must not set it back to 0.
        if (startParking)
            return;
    } else if (startParking || isParked) {
        return;
    }
    startParking = true;
    // Remembered so that DropHiddenForms can tell when the parking form disappears.
    parking_ = &other.Owner();
    ResetRing(true);
}

void TowPoint::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag(missions::PlayerTag))
        return;
    if (missions::IsRobot(other.Owner())) {
        calling_.Reset();
        missions::SetAnimatorEnabled(*LevelManager::Instance()->TransformButton, false);
        return;
    }
    if (startParking) {
        startParking = false;
        ResetRing(false);
    }
}

void TowPoint::CarParked() {
    if (isDestination)
        Delivered();
    else
        PickedUp();
}

void TowPoint::PickedUp() {
    LevelManager& driver = *LevelManager::Instance();
    isParked = true;
    // Cleared so that the next Update does not find a full ring and run CarParked again.
    startParking = false;
    ResetRing(false);
    Arrow->SetActive(false);
    // Holds the truck still for the hooking; TowController::TowStop sets it back to false.
    engine::Ref<engine::Rigidbody>(driver.PlayerMain->GetComponent<engine::Rigidbody>())
        ->SetIsKinematic(true);
    HideMarker();
    DestinationPoint->SetActive(true);
    // Keeps the player from changing form during the tow; Delivered allows it again when another
    // job follows.
    engine::Ref<engine::Button>(driver.TransformButton->GetComponent<engine::Button>())->interactable = false;
    driver.TowButton->SetActive(true);
    missions::FirstChild(Owner()).SetActive(false);
}

void TowPoint::Delivered() {
    LevelManager& driver = *LevelManager::Instance();
    LevelArchitecture& jobs = Jobs(driver);
    startParking = false;
    auto* box = Owner().GetComponent<engine::BoxCollider>();
    // Current counts from 0: with three jobs, 2 + 1 equals 3 and ends the level, while 0 and 1 go
    // on to the next job.
    if (jobs.Current + 1 == static_cast<int>(jobs.pickpoint.size())) {
        // The last car: the level is won whatever the count said. The ring, the hanging
        // car and the towing crane stay as they are behind the result.
        engine::Ref<engine::BoxCollider>(box)->SetEnabled(false);
        // Set outright, since CountObjective would take off only one; it must be 0 before
        // OnLevelCheck looks at it.
        driver.Objectives = 0;
        driver.OnLevelCheck();
        Owner().SetActive(false);
        return;
    }
    engine::Ref<engine::BoxCollider>(box)->SetEnabled(false);
    driver.ParkingImage->SetActive(false);
    HideMarker();
    // From here Current names the next job and Current - 1 the one just delivered. Going from 0 to
    // 1 shows job 1's PickPoint, and the crane below drops job 0's car.
    jobs.Current += 1;
    Job(jobs, jobs.Current).PickPoint->SetActive(true);
    TowController& crane = Crane(driver);
    crane.DummyCar(Job(jobs, jobs.Current - 1).CarNo).SetActive(false);
    // Undoes the crane swap made by TowController::TowStop, so the next hooking starts from an
    // empty crane.
    crane.CraneOriginal->SetActive(true);
    crane.CraneTowed->SetActive(false);
    engine::Ref<engine::Button>(driver.TransformButton->GetComponent<engine::Button>())->interactable = true;
    Owner().SetActive(false);
}
