/*
 * Holds the World pointer shared by every SingletonPattern<T>, without owning it; handing over
 * null makes CurrentWorld throw again.
 */
#include "game/core/SingletonPatternBase.h"

#include <stdexcept>

engine::World* SingletonPatternBase::world_ = nullptr;

void SingletonPatternBase::SetWorld(engine::World* world) {
    world_ = world;
}

engine::World& SingletonPatternBase::CurrentWorld() {
    if (world_ == nullptr)
        throw std::logic_error("SingletonPattern: no World to search; the app calls "
                               "SingletonPatternBase::SetWorld at start-up");
    return *world_;
}
