#pragma once

#include "engine/core/Component.h"

namespace engine {
class World;
}

// What every SingletonPattern<T> shares: the World its Instance searches and creates in.
// The process has one World; the app hands it over once at start-up, before any Instance.
class SingletonPatternBase : public engine::Component {
public:
    static void SetWorld(engine::World* world);
    // The World set at start-up; throws std::logic_error when none was set.
    static engine::World& CurrentWorld();

private:
    static engine::World* world_;
};
