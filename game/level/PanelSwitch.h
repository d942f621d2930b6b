#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

// Lets the gameplay panels' buttons show and hide a panel (pause panel, score confirmation)
// next to the level driver's own operations in the same click.
class PanelSwitch : public engine::Component {
public:
    static constexpr const char* TypeName = "PanelSwitch";
    static void Describe(engine::TypeBuilder<PanelSwitch>& type);

    // Show, respectively hide, this component's own object.
    void Show();
    void Hide();
};
