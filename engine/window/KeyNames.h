#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The name Input knows a key by, from the platform's key code (an SDL keycode): "w",
// "space", "escape", "left shift", "return", arrows "left" "right" "up" "down", "f1",
// keypad keys in brackets ("[0]", "[+]", "enter"). The phone's back button is "escape".
// Empty for keys without a name (they are not passed on).
std::string KeyName(std::int32_t keycode);

} // namespace engine
