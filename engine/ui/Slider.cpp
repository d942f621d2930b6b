/*
 * Stores a number and constrains it on each read, so a later change of range or rounding alters
 * Value() without an event. SetValue stores the constrained number and notifies on a change, while
 * loading goes through SetValueWithoutNotify.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float value) const {
    // The ends may be given in either order, but std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float v = std::clamp(value, low, high);
    if (wholeNumbers) {
        v = std::round(v);
        // Rounding may step out of the range; stay inside when an integer lies within it.
        const float lowest = std::ceil(low), highest = std::floor(high);
        // In the range 0.4 to 2.6, 2.6 rounds to 3 and is brought back to 2. The range 0.2 to 0.8
        // holds no integer (1 > 0), so the rounded value is kept.
        if (lowest <= highest)
            v = std::clamp(v, lowest, highest);
    }
    return v;
}

void Slider::SetValue(float value) {
    if (std::isnan(value)) {
        GetWorld().Log().Warning("slider '" + Owner().Name() + "' refused a value that is not a number");
        return;
    }
    const float before = Value();
    // Stored before the event runs, so a handler that reads Value() gets the new value.
    value_ = Constrain(value);
    const float after = value_;
    if (after == before)
        return;
    if (wholeNumbers)
        onValueChanged.Invoke(GetWorld(), Json(static_cast<long long>(after)));
    else
        onValueChanged.Invoke(GetWorld(), Json(after));
}

void Slider::SetValueWithoutNotify(float value) {
    if (!std::isnan(value))
        value_ = value;
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    // Works for a reversed range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return range == 0.0f ? 0.0f : (Value() - minValue) / range;
}

} // namespace engine
