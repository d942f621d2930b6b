#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace effects {

// Turns its object at a constant rate while enabled (a radar dish, a turret head on watch).
// Disabling it leaves the object at the angle it reached.
class Spinner : public engine::Component {
public:
    static constexpr const char* TypeName = "Spinner";
    static void Describe(engine::TypeBuilder<Spinner>& type);

    engine::Vector3 axis = engine::Vector3::Up(); // local axis of the turn; need not be unit length
    float speed = 90.0f;                          // degrees per second of game time; negative turns back

    void Awake() override;
    void Update() override;
};

} // namespace effects
