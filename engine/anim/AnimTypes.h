#pragma once

namespace engine {

class World;

// Makes Animator known to scene files and, when the world has an asset library, the asset
// kinds "animationclip" and "animatorcontroller" (sections "animationclips" and
// "animatorcontrollers" of an assets file). A controller names its clips; they may come
// later in the same file.
void RegisterAnimTypes(World& world);

} // namespace engine
