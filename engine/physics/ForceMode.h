#pragma once

namespace engine {

// How Rigidbody::AddForce and AddTorque read their vector; the change lands in the next
// physics step of DT = GameTime::FixedDeltaTime seconds.
enum class ForceMode {
    Force,          // newtons, continuous over the step: dv = F * DT / mass
    Acceleration,   // units/s^2, continuous, ignores mass: dv = a * DT
    Impulse,        // newton-seconds, at once: dv = J / mass
    VelocityChange, // units/s, at once, ignores mass: dv as given
};

} // namespace engine
