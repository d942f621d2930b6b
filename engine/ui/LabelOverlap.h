#pragma once

#include <string>
#include <vector>

namespace engine {

class World;

// Every pair of shown widgets a player reads whose boxes overlap on a screen of `width` x
// `height` pixels, laid out as the painter lays them out: "'Upper' over 'Lower'", the one
// drawn later first. Read are non-empty texts, bars (sliders the player cannot move: health,
// stamina, a bomb's fuse) and message panels (a non-modal, non-button picture behind shown
// text of its own). Texts of one widget tree on the same spot (a label and its own button)
// count like any other: a label must have the place to itself. A bar or panel does not clash
// with what it holds or what holds it; modal dialogs cover the screen by design and are left out.
std::vector<std::string> OverlappingLabels(const World& world, float width, float height);

} // namespace engine
