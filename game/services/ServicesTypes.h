#pragma once

namespace engine {
class World;
}

// Lets scene files name the services' components (ConsentPrompt).
void RegisterServicesTypes(engine::World& world);
