#pragma once

namespace engine {

// What the colliders of one layer meet. A pair of colliders touches, reports and pushes
// only when each side's rule lets the other in; every layer meets everything at start.
struct LayerRule {
    int meets = ~0;            // layers met: bit (1 << layer) for each
    bool meetsTriggers = true; // false: never pairs with a trigger of any layer

    bool operator==(const LayerRule&) const = default;
};

} // namespace engine
