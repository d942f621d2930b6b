#include "packages/effects/HideAfter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace effects {

namespace {
constexpr const char* HideCall = "Hide";
}

void HideAfter::Describe(engine::TypeBuilder<HideAfter>& type) {
    type.Field("seconds", &HideAfter::seconds);
}

void HideAfter::OnEnable() {
    CancelInvoke(HideCall);
    Invoke(
        HideCall, [this] { Owner().SetActive(false); }, seconds);
}

void HideAfter::OnDisable() {
    // Hidden early by someone else: the next showing starts its own count.
    CancelInvoke(HideCall);
}

} // namespace effects
