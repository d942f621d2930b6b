#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ContactHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// Where the robot delivers the persons it carries: each arrival takes every carried person
// off the robot (hides the model among its children) and counts one objective per person.
// An empty-handed arrival counts nothing, and the vehicle never delivers.
class HospitalPoint : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "HospitalPoint";
    static void Describe(engine::TypeBuilder<HospitalPoint>& type);

    void OnTriggerEnter(engine::Collider& other) override;
};
