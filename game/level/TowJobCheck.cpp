/*
 * Validates a level's tow jobs before play and returns the first problem found as text. A search
 * of the level's object tree decides whether the checks apply at all. The job list, the current
 * job index and the car numbers are then checked in that order, since each step relies on the ones
 * before it.
 */
#include "game/level/TowJobCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "game/level/LevelArchitecture.h"
#include "game/level/Level_Data.h"

#include <functional>

namespace {

// The tow points and the hook animation belong to the missions, which build on this module:
// they are known here by their type names.
constexpr const char* TowPointType = "TowPoint";
constexpr const char* TowControllerType = "TowController";

// Searches depth first, the object itself before its children, and stops at the first match.
bool HasTowPoint(const engine::GameObject& object) {
    if (object.GetComponentByTypeName(TowPointType))
        return true;
    for (const auto& child : object.Children())
        if (HasTowPoint(*child))
            return true;
    return false;
}

// The number of DummyCars on the hook animation, or -1 when there is no TowController.
int DummyCarCount(const engine::GameObject* towAnimation) {
    const engine::Component* crane =
        towAnimation ? towAnimation->GetComponentByTypeName(TowControllerType) : nullptr;
    // DummyCars is read through reflection because the controller's class is not included here. A
    // missing field or a value that is not an array also gives -1, while an empty array gives 0.
    const engine::FieldInfo* field = crane ? crane->Type().FindField("DummyCars") : nullptr;
    if (!field)
        return -1;
    const engine::Json cars = field->get(crane);
    return cars.is_array() ? static_cast<int>(cars.size()) : -1;
}

} // namespace

std::string CheckTowJobs(const Level_Data& level, int number, const engine::GameObject* towAnimation) {
    const engine::GameObject* root = level.LevelObject.Get();
    // Leaving here means a level without tow points needs neither a LevelArchitecture nor a
    // TowController. A level with no LevelObject also passes this check.
    if (!root || !HasTowPoint(*root))
        return {};
    const std::string where = "level " + std::to_string(number) + ": ";
    const auto* arch = root->GetComponent<LevelArchitecture>();
    if (!arch)
        return where + "has tow points but no LevelArchitecture to hold its tow jobs";
    const int jobs = static_cast<int>(arch->pickpoint.size());
    if (jobs == 0)
        return where + "has tow points but its pickpoint list is empty";
    // Current is an index from 0: with 3 jobs, 0 to 2 pass and 3 is refused.
    if (arch->Current < 0 || arch->Current >= jobs)
        return where + "LevelArchitecture.Current " + std::to_string(arch->Current) +
               " is past the last tow job (pickpoint has " + std::to_string(jobs) + ", numbered from 0)";
    const int cars = DummyCarCount(towAnimation);
    if (cars < 0)
        return where + "has tow jobs but the level driver's TowAnimation carries no TowController";
    for (int i = 0; i < jobs; ++i) {
        const int carNo = arch->pickpoint[static_cast<std::size_t>(i)].CarNo;
        // CarNo counts from 1, unlike the job index i. With 4 cars, 1 to 4 pass while 0 and 5 are
        // refused; with an empty DummyCars every number is refused.
        if (carNo < 1 || carNo > cars)
            return where + "pickpoint[" + std::to_string(i) + "].CarNo " + std::to_string(carNo) +
                   " is outside 1.." + std::to_string(cars) + " (the DummyCars of the TowController)";
    }
    return {};
}
