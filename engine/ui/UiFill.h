#pragma once

#include "engine/render/CanvasDrawList.h"
#include "engine/ui/FillMethod.h"

#include <vector>

namespace engine {

// The part of a rectangle (`min`, `size`, any units) an image with `method` and `amount`
// (0..1) shows, as a fan around its first point with the picture's texture coordinates.
// Empty when nothing shows. Radial360 sweeps clockwise from the top by angle, so a square at
// 0.25 shows its top-right quarter.
std::vector<CanvasVertex> FillShape(Vector2 min, Vector2 size, FillMethod method, float amount);

} // namespace engine
