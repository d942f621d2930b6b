/*
 * Turns SDL keycodes into the lower-case key names Input uses, trying a fixed table first, then
 * the F1 to F12 range, then SDL's own name.
 */
#include "engine/window/KeyNames.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace engine {

std::string KeyName(std::int32_t keycode) {
    static const std::unordered_map<std::int32_t, const char*> Named = {
        {SDLK_SPACE, "space"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_AC_BACK, "escape"},
        {SDLK_RETURN, "return"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_TAB, "tab"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_DELETE, "delete"},
        {SDLK_INSERT, "insert"},
        {SDLK_HOME, "home"},
        {SDLK_END, "end"},
        {SDLK_PAGEUP, "page up"},
        {SDLK_PAGEDOWN, "page down"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RSHIFT, "right shift"},
        {SDLK_LCTRL, "left ctrl"},
        {SDLK_RCTRL, "right ctrl"},
        {SDLK_LALT, "left alt"},
        {SDLK_RALT, "right alt"},
        {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_CAPSLOCK, "caps lock"},
        {SDLK_KP_0, "[0]"},
        {SDLK_KP_1, "[1]"},
        {SDLK_KP_2, "[2]"},
        {SDLK_KP_3, "[3]"},
        {SDLK_KP_4, "[4]"},
        {SDLK_KP_5, "[5]"},
        {SDLK_KP_6, "[6]"},
        {SDLK_KP_7, "[7]"},
        {SDLK_KP_8, "[8]"},
        {SDLK_KP_9, "[9]"},
        {SDLK_KP_PLUS, "[+]"},
        {SDLK_KP_MINUS, "[-]"},
        {SDLK_KP_MULTIPLY, "[*]"},
        {SDLK_KP_DIVIDE, "[/]"},
        {SDLK_KP_PERIOD, "[.]"},
    };
    // The table is asked first because SDL's own names differ: its keypad 1 is "Keypad 1", which
    // would come out as "keypad 1" instead of "[1]".
    if (auto it = Named.find(keycode); it != Named.end())
        return it->second;
    // SDL numbers F1 to F12 consecutively, so F5 is SDLK_F1 + 4 and gives "f5".
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return "f" + std::to_string(keycode - SDLK_F1 + 1);
    // Printable keys are their character ("w", "1", ","); the rest go by SDL's name.
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    // SDL names the W key "W", which becomes "w" here. The lambda takes unsigned char because
    // std::tolower is undefined for negative values, which bytes of a non-ASCII name can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // An empty SDL name stays empty, and Window::State::Key drops such keys.
    return name;
}

} // namespace engine
