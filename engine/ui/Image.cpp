/*
 * Registers an image's reflected fields, with fillAmount routed through its clamping setter.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::Describe(TypeBuilder<Image>& type) {
    type.Field("color", &Image::color)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("sprite", &Image::sprite)
        .Field("raycastTarget", &Image::raycastTarget);
}

void Image::SetFillAmount(float amount) {
    // NaN is tested first because std::clamp would return it unchanged.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace engine
