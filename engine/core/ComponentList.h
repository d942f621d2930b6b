#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Component;

// The components that receive one kind of frame callback, in the order they joined.
// Leaving during a pass leaves a hole that Compact closes, so a pass can run by index
// while callbacks enable and disable components.
class ComponentList {
public:
    using Slot = int Component::*;

    explicit ComponentList(Slot slot) : slot_(slot) {}

    void Add(Component& c);
    void Remove(Component& c);
    // Call after a pass: closes holes and renumbers the slots.
    void Compact();
    std::size_t Size() const { return items_.size(); }
    Component* At(std::size_t i) const { return items_[i]; }

private:
    std::vector<Component*> items_;
    std::size_t holes_ = 0;
    Slot slot_;
};

} // namespace engine
