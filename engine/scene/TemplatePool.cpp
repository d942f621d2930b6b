#include "engine/scene/TemplatePool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ErrorList.h"
#include "engine/scene/Template.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {
// As the scheduler's: a due time within this of the frame's time has come.
constexpr double TimeEpsilon = 1e-6;
// Records of copies gone with their scene are dropped when the list has doubled.
constexpr std::size_t FirstPrune = 64;
} // namespace

TemplatePool* TemplatePool::Of(const World& world) {
    return world.GetSystem<TemplatePool>();
}

std::size_t TemplatePool::IdleCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const Record& r) { return r.idle && r.copy; }));
}

GameObject& TemplatePool::Take(const Template& source, Vector3 position, Quaternion rotation) {
    if (auto found = idle_.find(&source); found != idle_.end()) {
        std::vector<std::size_t>& waiting = found->second;
        while (!waiting.empty()) {
            Record& record = records_[waiting.back()];
            waiting.pop_back();
            GameObject* copy = record.copy.Get();
            if (!copy || !record.idle)
                continue; // gone with its scene
            record.idle = false;
            ++record.use;
            if (copy->Parent())
                copy->SetParent(nullptr, false);
            Transform& t = copy->GetTransform();
            t.SetLocalPosition(position);
            t.SetLocalRotation(rotation);
            copy->SetActive(true);
            return *copy;
        }
    }
    if (records_.size() >= pruneAt_)
        Prune();
    std::string error;
    std::unique_ptr<GameObject> made = source.BuildCopy(world_, error);
    if (!made)
        throw std::runtime_error("template " + Quote(source.Name()) + " cannot be copied: " + error);
    made->GetTransform().SetLocalPosition(position);
    made->GetTransform().SetLocalRotation(rotation);
    // Known before it enters the world, so a give from its own OnEnable finds it.
    index_[made.get()] = records_.size();
    records_.push_back({Ref<GameObject>(made.get()), &source, 1, false});
    // Room for every copy to be given back and to wait, taken now while copying allocates
    // anyway, so giving copies back never does.
    std::vector<std::size_t>& waiting = idle_[&source];
    if (waiting.capacity() < records_.size())
        waiting.reserve(2 * records_.size());
    if (pending_.capacity() < records_.size()) {
        pending_.reserve(2 * records_.size());
        due_.reserve(2 * records_.size());
    }
    return world_.Adopt(std::move(made));
}

void TemplatePool::Give(GameObject& copy, float delay) {
    const auto found = index_.find(&copy);
    if (found == index_.end() || records_[found->second].copy.Get() != &copy) {
        world_.Destroy(&copy, delay);
        return;
    }
    const Record& record = records_[found->second];
    if (record.idle)
        return;
    const double now = world_.Time().time;
    pending_.push_back(
        {&copy, Ref<GameObject>(&copy), record.use, delay > 0.0f ? now + static_cast<double>(delay) : now});
}

void TemplatePool::Retire(Record& record) {
    GameObject* copy = record.copy.Get();
    if (!copy)
        return;
    record.idle = true;
    idle_[record.source].push_back(static_cast<std::size_t>(&record - records_.data()));
    copy->SetActive(false);
}

void TemplatePool::OnFrameEnd(World& world) {
    if (pending_.empty())
        return;
    const double now = world.Time().time + TimeEpsilon;
    due_.clear();
    std::erase_if(pending_, [&](const Pending& p) {
        if (!p.life)
            return true;
        if (p.due > now)
            return false;
        due_.push_back(p);
        return true;
    });
    // Retired after the list is settled: OnDisable may give back more.
    for (const Pending& p : due_) {
        const auto found = index_.find(p.copy);
        if (found == index_.end() || !p.life)
            continue;
        Record& record = records_[found->second];
        if (record.copy.Get() == p.copy && record.use == p.use && !record.idle)
            Retire(record);
    }
}

void TemplatePool::Prune() {
    std::vector<Record> kept;
    kept.reserve(records_.size());
    for (Record& r : records_)
        if (r.copy)
            kept.push_back(std::move(r));
    records_ = std::move(kept);
    index_.clear();
    idle_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i) {
        index_[records_[i].copy.Get()] = i;
        if (records_[i].idle)
            idle_[records_[i].source].push_back(i);
    }
    pruneAt_ = std::max(FirstPrune, records_.size() * 2);
}

} // namespace engine
