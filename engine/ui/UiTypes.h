#pragma once

namespace engine {

class World;

// Makes the widget components known to scene files: Button, Slider, Text, Image, RectLayout.
void RegisterUiTypes(World& world);

} // namespace engine
