#pragma once

#include <cstdint>

// Build indices of the five scenes. Selection scenes go back by loading the active index
// minus 1, so the order of MainMenu, LevelSelect and BusSelection is part of the flow.
enum class Scenes : std::int32_t {
    Tap_to_play = 0,  // splash screen, first at launch
    MainMenu = 1,     // the scene named "MainMenu"
    LevelSelect = 2,  // level selection
    BusSelection = 3, // robot selection
    GamePlay = 4,     // gameplay, holding every level
};
