#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cstdint>
#include <vector>

namespace engine {

// The answer of `world.FindObjectsOfType<T>()` (components on active objects, enabled or
// not, in hierarchy order), kept until the world's hierarchy version changes. A frame that
// draws asks for its cameras, meshes, lights and sprite sources several times; walking the
// whole scene for each is the cost this saves. What the version does not count (the
// component's own fields) is for the caller to read at each use.
template <class T> class KeptSearch {
public:
    // The components, in the order a fresh search gives; valid until the hierarchy changes.
    const std::vector<T*>& Get(const World& world) {
        if (&world != world_ || world.HierarchyVersion() != version_) {
            found_.clear(); // keeps its room: a rebuild allocates only when the scene grew
            for (const auto& root : world.Roots())
                root->GetComponentsInChildren(found_);
            world_ = &world;
            version_ = world.HierarchyVersion();
        }
        return found_;
    }

private:
    std::vector<T*> found_;
    const World* world_ = nullptr;
    std::uint64_t version_ = 0; // the hierarchy `found_` was searched in, with `world_`
};

} // namespace engine
