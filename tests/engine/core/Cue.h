#pragma once

#include "engine/core/GameTime.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace engine::testkit {

// A silent component that runs test actions from its frame callbacks.
class Cue : public Component {
public:
    static constexpr const char* TypeName = "Cue";
    using Action = std::function<void(Cue&)>;

    void Start() override { Run(onStart); }
    void Update() override { Run(onUpdate); }
    void LateUpdate() override { Run(onLateUpdate); }

    // On the frame with this count (World::Time().frameCount).
    bool OnFrame(long long frame) const { return Time().frameCount == frame; }

    Action onStart, onUpdate, onLateUpdate;

private:
    void Run(const Action& action) {
        if (action)
            action(*this);
    }
};

} // namespace engine::testkit
