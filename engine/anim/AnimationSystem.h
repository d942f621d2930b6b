#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/ViewVolumes.h"

#include <vector>

namespace engine {

class Animator;

// Advances every enabled animator once a frame, in scaled time. An animator that culls its
// pose is posed when a camera's view (as the cameras stand before the late frame callbacks)
// holds its bounds; one left unposed is caught up before drawing if the cameras, moved by the
// late callbacks, show it after all.
class AnimationSystem : public System {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void OnAnimate(World& world) override;
    void OnBeforeRender(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Animation; }

private:
    bool Seen(World& world, Animator& animator);

    std::vector<Ref<Animator>> animators_;
    ViewVolumes views_;
    bool viewsTaken_ = false; // this pass has gathered views_
};

} // namespace engine
