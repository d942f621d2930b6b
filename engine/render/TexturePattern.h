#pragma once

namespace engine {

// How a generated texture mixes its two colours.
enum class TexturePattern {
    Solid,    // the base colour only
    Checker,  // squares of base and second colour, `cells` across
    Stripes,  // horizontal bands, `cells` from bottom to top, base colour first
    Gradient, // base colour at the bottom blending into the second at the top
    Noise,    // smooth speckle of the two colours (grass, dirt, concrete), `cells` blobs across
    Bricks,   // courses of bricks in the base colour, mortar in the second; `cells` courses high
    Road,     // asphalt in the base colour, edge lines and a dashed centre line in the second
};

} // namespace engine
