#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

// Marks a panel (a dialog, a pause or result panel) as modal: while its object is shown,
// every widget drawn behind it (outside it and before it in drawing order: Canvas layer,
// then hierarchy) takes no press, click or slider move from any finger, mouse, game
// controller or script, and the player controls that read virtual input stand still.
// Widgets inside the panel, and panels drawn over it, work as usual.
class ModalPanel : public Component {
public:
    static constexpr const char* TypeName = "ModalPanel";
    static void Describe(TypeBuilder<ModalPanel>&) {}

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
