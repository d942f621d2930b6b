#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleCollisionEvent.h"
#include "engine/particles/ParticleCollisionHandler.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
template <class T> class TypeBuilder;
} // namespace engine

namespace effects {

// On a gun's particle system: where its particles strike (an opponent, a wall, the ground),
// an impact effect shows at the spot, facing out of the surface. The copies of `effect` are
// made once, at start, and shown in turn, so a gun firing for minutes makes no new objects:
// each impact replays the oldest copy (its particles and sounds play on being shown).
class ImpactPool : public engine::Component, public engine::ParticleCollisionHandler {
public:
    static constexpr const char* TypeName = "ImpactPool";
    static void Describe(engine::TypeBuilder<ImpactPool>& type);

    engine::Ref<engine::Template> effect; // the impact (e.g. sparks and a tick), shown on each hit
    int size = 6;                         // copies, 1..64: how many impacts can show at once
    int perFrame = 2;                     // impacts shown in one frame at most, 1..64

    int Shown() const { return shown_; } // impacts shown so far

    void Start() override;
    void OnDestroy() override;
    void OnParticleCollision(engine::GameObject& other) override;

private:
    void CheckFields(std::vector<std::string>& errors) const;
    void Show(const engine::ParticleCollisionEvent& hit);

    std::vector<engine::Ref<engine::GameObject>> copies_;
    std::vector<engine::ParticleCollisionEvent> hits_; // this frame's, kept to stay allocated
    std::size_t next_ = 0;
    std::int64_t frame_ = -1;
    int shownThisFrame_ = 0;
    int shown_ = 0;
};

} // namespace effects
