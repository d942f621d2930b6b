#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/FillMethod.h"

#include <string>

namespace engine {

// A picture on the UI canvas, tinted by `color`, optionally drawn only in part (a
// progress or cool-down fill).
class Image : public Component {
public:
    static constexpr const char* TypeName = "Image";
    static void Describe(TypeBuilder<Image>& type);

    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    std::string sprite;        // name of the texture shown; empty: a plain rectangle of `color`
    bool raycastTarget = true; // catches presses; false: they reach what lies under it (overlays)

    // Part of the picture drawn by fillMethod, 0..1.
    float FillAmount() const { return fillAmount_; }
    // Clamped into 0..1; a value that is not a number counts as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
