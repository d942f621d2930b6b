#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
class Image;
} // namespace engine

// A tow job's pick-up or drop-off point: a trigger the truck stays in while the parking
// ring fills (0.4 a second, 2.5 s in all). At a pick-up point the parked truck is frozen
// and offered the tow button; at a drop-off point the car is delivered and the next job
// begins, or the level is won with the last car. The robot never parks: at a pick-up point
// it makes the transform button play its attention animation instead.
class TowPoint : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "TowPoint";
    static void Describe(engine::TypeBuilder<TowPoint>& type);

    static constexpr float FillRate = 0.4f; // ring fill per second of game time

    engine::Ref<engine::GameObject> DestinationPoint; // pick-up: its drop-off point, shown at pick-up
    bool isDestination = false;                       // true on drop-off points
    engine::Ref<engine::GameObject> Arrow;            // pick-up: its arrow marker, hidden at pick-up
    bool isParked = false;                            // a pick-up point has completed its parking
    bool startParking = false;                        // the ring is filling

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Completes the parking; the point calls it itself when the ring is full.
    void CarParked();

    // The scene references this point lacks, by field name (empty when complete).
    std::vector<std::string> MissingReferences() const;

private:
    engine::Ref<engine::GameObject> parking_; // the form whose parking the ring shows
    engine::Ref<engine::GameObject> calling_; // the robot standing in a pick-up point

    // A form hidden inside the trigger (a transformation) leaves without an exit report.
    void DropHiddenForms();
    engine::Image& Ring() const;
    void ResetRing(bool shown) const;
    void HideMarker() const;
    void PickedUp();
    void Delivered();
};
