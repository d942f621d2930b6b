#include "packages/minimap/MinimapMarker.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace minimap {

void MinimapMarker::Describe(engine::TypeBuilder<MinimapMarker>& type) {
    type.Field("hidden", &MinimapMarker::hidden);
    type.Operation("Remove", &MinimapMarker::Remove);
    type.Operation("Hide", &MinimapMarker::Hide);
}

void MinimapMarker::Remove() {
    GetWorld().Destroy(this);
}

void MinimapMarker::Hide() {
    hidden = true;
}

} // namespace minimap
