/*
 * Keeps the owning object registered with the world's UiSystem while the component is enabled;
 * without that system, nothing happens.
 */
#include "engine/ui/ModalPanel.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void ModalPanel::OnEnable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>())
        ui->AddModal(Owner());
}

void ModalPanel::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>())
        ui->RemoveModal(Owner());
}

} // namespace engine
