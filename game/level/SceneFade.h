#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
template <class T> class TypeBuilder;
}

// A scene opens out of black: the image (full screen, not catching presses) fades from opaque
// to clear over `seconds` of real time, whatever the time scale (the instruction panel
// freezes game time at once), then hides. Only where nothing else opens the scene: when the
// old scene's last picture fades out over this one (RenderSystem), that is the transition,
// and the image stays hidden.
class SceneFade : public engine::Component {
public:
    static constexpr const char* TypeName = "SceneFade";
    static void Describe(engine::TypeBuilder<SceneFade>& type);

    engine::Ref<engine::Image> image; // the black cover
    float seconds = 0.35f;            // real seconds from black to clear

    void Start() override;
    void Update() override;

private:
    float elapsed_ = 0.0f;
    bool done_ = false;
};
