#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Template;
class World;

// Keeps copies of templates for reuse, so a scene that copies the same template again and
// again (a turret's missiles and their bursts) builds each copy once. A copy given back
// leaves the scene at the end of the frame, as a destroyed one would, by deactivating;
// taking it again places it and reactivates it, so its components get OnDisable and
// OnEnable once per use and Awake and Start only once. Components of a pooled template do
// their per-use set-up in OnEnable. Copies go with their scene like any other object.
class TemplatePool : public System {
public:
    explicit TemplatePool(World& world) : world_(world) {}

    // The world's pool, or null when it has none.
    static TemplatePool* Of(const World& world);

    // A copy of `source` at `position` and `rotation` (world) at the root: a given-back one
    // reactivated, else a fresh Instantiate (which may throw as Instantiate does).
    GameObject& Take(const Template& source, Vector3 position, Quaternion rotation);
    // Gives `copy` back at the end of this frame, or of the first frame `delay` seconds of
    // game time on (the timing of World::Destroy). A copy not taken from this pool, or one
    // taken again meanwhile by a later Take, is destroyed instead, or left alone.
    void Give(GameObject& copy, float delay = 0.0f);

    // Copies waiting for reuse, and copies made in all (for tests and the bench).
    std::size_t IdleCount() const;
    std::size_t CopyCount() const { return records_.size(); }

    void OnFrameEnd(World& world) override;

private:
    struct Record {
        Ref<GameObject> copy;
        const Template* source = nullptr;
        std::uint64_t use = 0; // counts the Takes, so a give from an earlier use is ignored
        bool idle = false;
    };
    struct Pending {
        GameObject* copy = nullptr;
        Ref<GameObject> life;
        std::uint64_t use = 0;
        double due = 0.0; // game time
    };

    void Retire(Record& record);
    void Prune();

    World& world_;
    std::vector<Record> records_;
    std::unordered_map<const GameObject*, std::size_t> index_; // copy -> its record
    std::unordered_map<const Template*, std::vector<std::size_t>> idle_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_; // kept from frame to frame
    std::size_t pruneAt_ = 64;
};

} // namespace engine
