#pragma once

namespace engine {
class World;
}

// Lets scene files name the front end's components (splash, menu, settings, selections).
void RegisterFrontendTypes(engine::World& world);
