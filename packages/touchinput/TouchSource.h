#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace touchinput {

// The virtual-input source name of one on-screen control: each control holds its names
// apart, so two controls on the same name do not release each other.
inline std::string TouchSource(const engine::Component& control) {
    return "touch#" + std::to_string(reinterpret_cast<std::uintptr_t>(&control));
}

} // namespace touchinput
