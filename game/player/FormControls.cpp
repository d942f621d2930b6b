/*
 * Shows a group of objects exactly while another object is switched off, checked again in every
 * LateUpdate.
 */
#include "game/player/FormControls.h"

#include "engine/core/Reflection.h"

void FormControls::Describe(engine::TypeBuilder<FormControls>& type) {
    type.Field("robotControls", &FormControls::robotControls)
        .Field("truckControls", &FormControls::truckControls);
}

void FormControls::LateUpdate() {
    if (!robotControls)
        return;
    const bool truck = !robotControls->ActiveSelf();
    // Empty entries are skipped, and SetActive is called only on a difference.
    for (const auto& control : truckControls)
        if (control && control->ActiveSelf() != truck)
            control->SetActive(truck);
}
