#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <string>

namespace engine {

// A widget that shows a progress from 0 to 1: a Slider (as its value) or an Image (as its
// fill amount). Scene files name the object that carries either; a Slider is taken first.
struct ProgressBar {
    Ref<Slider> slider;
    Ref<Image> image;

    ProgressBar() = default;
    ProgressBar(Slider* s) : slider(s) {} // NOLINT: a bar is set from either widget
    ProgressBar(Image* i) : image(i) {}   // NOLINT

    // Shows `progress` (0..1). Neither widget (or one since destroyed) stops the caller like
    // any missing reference.
    void Show(float progress) const;
    // The progress shown, 0 when there is no widget.
    float Shown() const;
    // The object carrying the widget, or null.
    GameObject* Object() const;
};

template <> struct FieldCodec<ProgressBar> {
    static constexpr const char* Name() { return "id of an object with a Slider or an Image, or null"; }
    static Json Get(const ProgressBar& bar);
    static std::string Set(ProgressBar& out, const Json& v, RefResolver& refs);
};

} // namespace engine
