/*
 * Adds the package's component types to the world's registry. It does not add VirtualInput,
 * without which the controls publish nothing.
 */
#include "packages/touchinput/TouchInputTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/touchinput/TouchButton.h"
#include "packages/touchinput/TouchJoystick.h"
#include "packages/touchinput/VirtualButtonEvent.h"

namespace touchinput {

void RegisterTouchInputTypes(engine::World& world) {
    world.Types().Add<TouchButton>();
    world.Types().Add<TouchJoystick>();
    world.Types().Add<VirtualButtonEvent>();
}

} // namespace touchinput
