#include "game/missions/HospitalPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/missions/MissionLinks.h"

void HospitalPoint::Describe(engine::TypeBuilder<HospitalPoint>&) {}

void HospitalPoint::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& robot = other.Owner();
    if (robot.Name() != missions::RobotName)
        return;
    // A person counts when it arrives carried, and only then: the delivery takes it off
    // the robot, so walking in and out again counts nothing more.
    for (int slot : {missions::Person1Slot, missions::Person2Slot}) {
        engine::GameObject* carried = robot.Child(slot);
        if (!carried || !carried->ActiveSelf())
            continue;
        carried->SetActive(false);
        missions::CountObjective();
    }
}
