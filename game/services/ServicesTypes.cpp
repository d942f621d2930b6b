/*
 * Registers ConsentPrompt with the world's type registry.
 */
#include "game/services/ServicesTypes.h"

#include "engine/core/World.h"
#include "game/services/ConsentPrompt.h"

void RegisterServicesTypes(engine::World& world) {
    world.Types().Add<ConsentPrompt>();
}
