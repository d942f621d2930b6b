/*
 * Keeps the list of enabled animators and drives them in two passes. OnAnimate advances them and
 * decides which are posed; OnBeforeRender poses those left behind that a camera now sees. Each
 * pass gathers the camera views when the first animator needs them and shares them with the rest
 * of the pass.
 */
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
    // References whose animator is gone are swept out along the way.
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return a == &animator || !a; });
}

bool AnimationSystem::Seen(World& world, Animator& animator) {
    if (!viewsTaken_) {
        views_.Gather(world);
        viewsTaken_ = true;
    }
    return views_.Sees(animator.Owner().GetTransform().Position(), animator.BoundsRadius());
}

void AnimationSystem::OnAnimate(World& world) {
    const float dt = world.Time().deltaTime;
    viewsTaken_ = false;
    // By index: an animation event may enable or disable animators.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->IsActiveAndEnabled())
            continue;
        world.Guard(a, "animation", [this, &world, a, dt] {
            // Seen comes last because it may gather the views: when the cheaper tests settle it
            // for all animators, no view is gathered in this pass.
            const bool posed = a->cullingMode == AnimatorCullingMode::AlwaysAnimate || a->NeedsEveryPose() ||
                               Seen(world, *a);
            a->Evaluate(dt, posed);
        });
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

void AnimationSystem::OnBeforeRender(World& world) {
    viewsTaken_ = false;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].Get();
        if (a && a->PoseBehind() && a->IsActiveAndEnabled())
            world.Guard(a, "animation", [this, &world, a] {
                if (Seen(world, *a))
                    a->CatchUp();
            });
    }
}

} // namespace engine
