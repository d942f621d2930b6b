#include "packages/minimap/Minimap.h"

#include "engine/core/Reflection.h"

namespace minimap {

void Minimap::Describe(engine::TypeBuilder<Minimap>& type) {
    type.Field("target", &Minimap::target);
    type.Operation("SetTarget", &Minimap::SetTarget);
}

void Minimap::SetTarget(engine::Ref<engine::GameObject> newTarget) {
    target = newTarget;
}

} // namespace minimap
