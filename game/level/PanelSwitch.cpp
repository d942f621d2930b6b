/*
 * Exposes two named operations that set the active state of the component's own object; repeating
 * one leaves that state unchanged.
 */
#include "game/level/PanelSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

void PanelSwitch::Describe(engine::TypeBuilder<PanelSwitch>& type) {
    type.Operation("Show", &PanelSwitch::Show);
    type.Operation("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() {
    Owner().SetActive(true);
}

void PanelSwitch::Hide() {
    Owner().SetActive(false);
}
