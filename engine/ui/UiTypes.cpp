/*
 * Registers the UI component classes with a world's type registry in one call; a component type
 * left out here is not registered by this function.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes(World& world) {
    TypeRegistry& types = world.Types();
    types.Add<Button>();
    types.Add<Slider>();
    types.Add<Text>();
    types.Add<Image>();
    types.Add<RectLayout>();
    types.Add<ModalPanel>();
    types.Add<Canvas>();
}

} // namespace engine
