/*
 * Adds the front end's component classes to the world's type registry in a single call.
 */
#include "game/frontend/FrontendTypes.h"

#include "engine/core/World.h"
#include "game/frontend/AnimateButton.h"
#include "game/frontend/BusSelection.h"
#include "game/frontend/DeActivation.h"
#include "game/frontend/ExitDialog.h"
#include "game/frontend/IconAds.h"
#include "game/frontend/LevelSelect.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Settings.h"
#include "game/frontend/TaptoPlayScript.h"
#include "game/frontend/Volume.h"

void RegisterFrontendTypes(engine::World& world) {
    // Bound by reference, because a copy would take the additions and leave the world's own
    // registry without them.
    auto& types = world.Types();
    types.Add<TaptoPlayScript>();
    types.Add<AnimateButton>();
    types.Add<MainMenu>();
    types.Add<ExitDialog>();
    types.Add<Settings>();
    types.Add<Volume>();
    types.Add<DeActivation>();
    types.Add<IconAds>();
    types.Add<LevelSelect>();
    types.Add<BusSelection>();
}
