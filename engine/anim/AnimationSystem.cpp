#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    if (std::none_of(animators_.begin(), animators_.end(),
                     [&](const Ref<Animator>& a) { return a == &animator; }))
        animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return a == &animator || !a; });
}

void AnimationSystem::OnAnimate(World& world) {
    const float dt = world.Time().deltaTime;
    // By index: an animation event may enable or disable animators.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].Get();
        if (a && a->IsActiveAndEnabled())
            world.Guard(a, "animation", [a, dt] { a->Evaluate(dt); });
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

} // namespace engine
