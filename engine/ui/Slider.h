#pragma once

#include "engine/core/Reflection.h"
#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value the player drags between minValue and maxValue. Every change through SetValue
// runs `onValueChanged` with the new value (bindings without an argument of their own
// receive it).
class Slider : public Selectable {
public:
    static constexpr const char* TypeName = "Slider";
    static void Describe(TypeBuilder<Slider>& type);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false; // values are rounded to the nearest integer
    Event onValueChanged;      // given the new value (an integer when wholeNumbers)

    // The value, within [minValue, maxValue] (either order) and rounded when wholeNumbers.
    float Value() const { return Constrain(value_); }
    // Clamps (and rounds) `value`; runs onValueChanged only when the value changes. Not a
    // number: refused with a warning.
    void SetValue(float value);
    // As SetValue but never notifies (loading, code that mirrors state into the bar). The
    // value is kept as given and constrained when read, so a file may set the range after it.
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;

protected:
    const char* WidgetKind() const override { return "slider"; }

private:
    float Constrain(float value) const;

    float value_ = 0.0f;
};

} // namespace engine
