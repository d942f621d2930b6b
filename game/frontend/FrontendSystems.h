#pragma once

#include "engine/input/Input.h"

namespace engine {
class Platform;
class SceneManager;
class World;
} // namespace engine
class ServicesConfig;

// The engine systems the front-end components talk to. Each throws a MissingReferenceError
// naming the system when the app did not set it up, which ends only the calling callback.
namespace frontend {

engine::SceneManager& Scenes(engine::World& world);
engine::Platform& Device(engine::World& world);
const ServicesConfig& Links(engine::World& world);

// True while the device's back button is held: Escape, on Android only. Other kinds of
// device have no back key (and no input system means no key at all).
bool BackKeyHeld(const engine::World& world);

} // namespace frontend
