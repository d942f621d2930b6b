/*
 * Finds the engine systems for the front-end components. Scenes, Device and Links go through
 * Required, which turns a null lookup into an exception, while BackKeyHeld treats a missing input
 * system as no key held.
 */
#include "game/frontend/FrontendSystems.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/services/ServicesConfig.h"

namespace frontend {

namespace {
// Callers get a reference and need no null check of their own; `what` completes the error text, as
// in "the app set up no platform".
template <class S> S& Required(engine::World& world, const char* what) {
    S* system = world.GetSystem<S>();
    if (system == nullptr)
        throw engine::MissingReferenceError(std::string("the app set up no ") + what);
    return *system;
}
} // namespace

engine::SceneManager& Scenes(engine::World& world) {
    return Required<engine::SceneManager>(world, "scene manager");
}

engine::Platform& Device(engine::World& world) {
    return Required<engine::Platform>(world, "platform");
}

const ServicesConfig& Links(engine::World& world) {
    return Required<ServicesConfig>(world, "services configuration (content/config/services.json)");
}

bool BackKeyHeld(const engine::World& world) {
    const auto* input = world.GetSystem<engine::Input>();
    // The null test has to come first, since the other two read through the pointer.
    return input != nullptr && input->Platform() == engine::PlatformKind::Android && input->GetKey("Escape");
}

} // namespace frontend
