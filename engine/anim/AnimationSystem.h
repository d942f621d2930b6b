#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"

#include <vector>

namespace engine {

class Animator;

// Advances every enabled animator once a frame, in scaled time.
class AnimationSystem : public System {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void OnAnimate(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Animation; }

private:
    std::vector<Ref<Animator>> animators_;
};

} // namespace engine
