/*
 * Shows impact effects from a fixed ring of copies. Start builds the copies hidden,
 * OnParticleCollision picks the hits to show within the frame's limit, and Show moves the next
 * copy to the hit and restarts it. The copies are separate world objects, so OnDestroy removes
 * them along with the pool.
 */
#include "packages/effects/ImpactPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <string>

namespace effects {

namespace {

constexpr int kMaxCount = 64;
constexpr float kLift = 0.05f; // world units off the surface, so the spray is not buried

} // namespace

void ImpactPool::Describe(engine::TypeBuilder<ImpactPool>& type) {
    type.Field("effect", &ImpactPool::effect)
        .Field("size", &ImpactPool::size)
        .Field("perFrame", &ImpactPool::perFrame)
        .ReadOnly("shown", &ImpactPool::Shown)
        .Check(&ImpactPool::CheckFields);
}

void ImpactPool::CheckFields(std::vector<std::string>& errors) const {
    if (size < 1 || size > kMaxCount)
        errors.push_back("field \"size\": must be an integer from 1 to 64, got " + std::to_string(size));
    if (perFrame < 1 || perFrame > kMaxCount)
        errors.push_back("field \"perFrame\": must be an integer from 1 to 64, got " +
                         std::to_string(perFrame));
}

void ImpactPool::Start() {
    const engine::Template& source = effect.Required();
    // Clamped here as well, so the count stays within 1 to 64 whatever CheckFields reported.
    const int count = std::clamp(size, 1, kMaxCount);
    copies_.reserve(static_cast<std::size_t>(count));
    hits_.reserve(static_cast<std::size_t>(std::clamp(perFrame, 1, kMaxCount)) * 4);
    for (int i = 0; i < count; ++i) {
        std::string error;
        std::unique_ptr<engine::GameObject> copy = source.BuildCopy(GetWorld(), error);
        // A failed build ends the loop but keeps the copies made so far; the pool then works with
        // fewer, or shows nothing if there are none.
        if (!copy) {
            GetWorld().Log().Error("ImpactPool on '" + Owner().Name() + "': " + error);
            return;
        }
        // Hidden until a hit shows it: its creation steps wait for that.
        copy->SetActive(false);
        copies_.emplace_back(&GetWorld().Adopt(std::move(copy)));
    }
}

void ImpactPool::OnDestroy() {
    for (const auto& copy : copies_)
        if (engine::GameObject* object = copy.Get())
            GetWorld().Destroy(object);
    copies_.clear();
}

void ImpactPool::OnParticleCollision(engine::GameObject& other) {
    const auto* gun = Owner().GetComponent<engine::ParticleSystem>();
    // The empty test also protects Show, which indexes copies_ and takes a remainder by its size.
    if (!gun || copies_.empty())
        return;
    // The limit is shared by all calls in a frame: with perFrame 2, one hit on each of three
    // objects shows two impacts.
    if (Time().frameCount != frame_) {
        frame_ = Time().frameCount;
        shownThisFrame_ = 0;
    }
    gun->GetCollisionEvents(other, hits_);
    for (const engine::ParticleCollisionEvent& hit : hits_) {
        if (shownThisFrame_ >= perFrame)
            return;
        Show(hit);
    }
}

void ImpactPool::Show(const engine::ParticleCollisionEvent& hit) {
    engine::GameObject* copy = copies_[next_].Get();
    // Moves on before the null test, so a removed copy cannot block the ring. With 6 copies, index
    // 5 is followed by 0.
    next_ = (next_ + 1) % copies_.size();
    if (!copy)
        return; // something removed it; the others go on
    engine::Transform& t = copy->GetTransform();
    // Placed before it is activated, so the effects start at the new spot.
    t.SetPosition(hit.intersection + hit.normal * kLift);
    t.SetRotation(engine::Quaternion::LookRotation(hit.normal));
    // Shown afresh: the copy's effects play from their start.
    copy->SetActive(false);
    copy->SetActive(true);
    ++shownThisFrame_;
    ++shown_;
}

} // namespace effects
