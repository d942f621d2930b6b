#pragma once

#include <string>
#include <vector>

namespace engine {

class World;

// Every pair of shown, non-empty texts whose boxes overlap on a screen of `width` x `height`
// pixels, laid out as the painter lays them out: "'Upper' over 'Lower'", the one drawn later
// first. Texts of one widget tree on the same spot (a label and its own button) count like
// any other: a label must have the place to itself.
std::vector<std::string> OverlappingLabels(const World& world, float width, float height);

} // namespace engine
