#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

// Put on an object that is active when the gameplay scene loads: names in the log every
// mission object of the scene, shown or hidden, that lacks a scene reference it will need
// (object, component, field), so a broken level shows itself at load rather than halfway
// through. Nothing is refused: the task stops where it needs the reference, the rest runs.
class MissionCheck : public engine::Component {
public:
    static constexpr const char* TypeName = "MissionCheck";
    static void Describe(engine::TypeBuilder<MissionCheck>& type);

    void Awake() override;
};
