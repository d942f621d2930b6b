#pragma once

namespace engine {
class World;
}

namespace touchinput {

// Makes the on-screen controls known to scene files and scripts: TouchButton, TouchJoystick
// and VirtualButtonEvent.
void RegisterTouchInputTypes(engine::World& world);

} // namespace touchinput
