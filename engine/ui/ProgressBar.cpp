/*
 * Forwards a progress number to the widget the bar refers to, a Slider before an Image in each
 * method, and converts the bar to and from Json by the name of its object.
 */
#include "engine/ui/ProgressBar.h"

namespace engine {

void ProgressBar::Show(float progress) const {
    if (Slider* s = slider.Get())
        s->SetValue(progress);
    else if (Image* i = image.Get())
        i->SetFillAmount(progress);
    else
        ThrowMissingReference("ProgressBar (a Slider or an Image)");
}

float ProgressBar::Shown() const {
    if (const Slider* s = slider.Get())
        return s->Value();
    if (const Image* i = image.Get())
        return i->FillAmount();
    return 0.0f;
}

GameObject* ProgressBar::Object() const {
    if (const Slider* s = slider.Get())
        return &s->Owner();
    if (const Image* i = image.Get())
        return &i->Owner();
    return nullptr;
}

Json FieldCodec<ProgressBar>::Get(const ProgressBar& bar) {
    const GameObject* object = bar.Object();
    return object ? Json(object->Name()) : Json(nullptr);
}

std::string FieldCodec<ProgressBar>::Set(ProgressBar& out, const Json& v, RefResolver& refs) {
    if (v.is_null()) {
        out = {};
        return {};
    }
    // Both failures below return before `out` is assigned, so a bad reference leaves the former
    // bar in place.
    std::string error;
    GameObject* object = refs.ResolveObject(v, error);
    if (!object)
        return error;
    // Assigning a whole new bar also empties the other reference; a slider left over from before
    // would otherwise win over the new image.
    if (Slider* s = object->GetComponent<Slider>())
        out = ProgressBar(s);
    else if (Image* i = object->GetComponent<Image>())
        out = ProgressBar(i);
    else
        return "object " + v.dump() + " has neither a Slider nor an Image to show the progress on";
    return {};
}

} // namespace engine
