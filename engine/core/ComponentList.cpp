/*
 * Keeps callback receivers in a vector and stores each one's index in the component itself, so
 * leaving needs no search.
 */
#include "engine/core/ComponentList.h"

#include "engine/core/Component.h"

namespace engine {

void ComponentList::Add(Component& c) {
    if (c.*slot_ >= 0)
        return;
    c.*slot_ = static_cast<int>(items_.size());
    items_.push_back(&c);
}

void ComponentList::Remove(Component& c) {
    const int slot = c.*slot_;
    if (slot < 0)
        return;
    // Erasing here would shift later entries under a running index loop.
    items_[static_cast<std::size_t>(slot)] = nullptr;
    c.*slot_ = -1;
    ++holes_;
}

void ComponentList::Compact() {
    if (holes_ == 0)
        return;
    std::size_t out = 0;
    for (Component* c : items_) {
        if (!c)
            continue;
        // With A, a hole and C, C moves from slot 2 to 1.
        c->*slot_ = static_cast<int>(out);
        items_[out++] = c;
    }
    items_.resize(out);
    holes_ = 0;
}

} // namespace engine
