/*
 * Turns presses, moves and releases in screen pixels into slider changes and UiSystem pointer
 * calls. Down decides what a pointer does: a usable slider is noted in dragging_, and a press that
 * UiSystem accepts is noted in lastPoint_. Move then updates the slider or the noted point, and Up
 * or CancelAll removes the entry. Points are converted to canvas units first, since hit tests and
 * widget rectangles use those.
 */
#include "engine/ui/UiPointerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWidgets.h"

#include <algorithm>

namespace engine {

namespace {

// The rectangle of `object` on this canvas, from the same walk the painter draws.
bool RectOf(const World& world, const UiCanvas& canvas, const GameObject& object, UiRect& out) {
    for (const UiWidget& w : CollectWidgets(world, canvas.Root()))
        if (w.object == &object) {
            out = w.rect;
            return true;
        }
    return false;
}

void Drag(World& world, UiSystem& ui, const UiCanvas& canvas, Slider& slider, Vector2 point) {
    UiRect rect;
    // A slider that is not among the collected widgets has no rectangle to measure against, so its
    // value stays as it is.
    if (!RectOf(world, canvas, slider.Owner(), rect))
        return;
    std::string whyNot;
    ui.SetSlider(slider.Owner(), UiPointerInput::SliderValueAt(slider, rect.min.x, rect.size.x, point.x),
                 whyNot);
}

} // namespace

float UiPointerInput::SliderValueAt(const Slider& slider, float rectMinX, float rectWidth, float pointX) {
    // A rectangle from 100 with width 200 and a point at 150 give 0.25, which is 2.5 on a slider
    // from 0 to 10. Points beyond the ends stop at the ends, and a width of zero yields minValue.
    const float t = rectWidth > 0.0f ? std::clamp((pointX - rectMinX) / rectWidth, 0.0f, 1.0f) : 0.0f;
    return slider.minValue + (slider.maxValue - slider.minValue) * t;
}

GameObject* UiPointerInput::Down(World& world, UiSystem& ui, const UiCanvas& canvas, int pointerId,
                                 Vector2 screenPoint) {
    const Vector2 point = canvas.ToCanvas(screenPoint);
    if (ui.Pressed(pointerId) || dragging_.contains(pointerId))
        return nullptr; // a second press of a held pointer: the platform lost a release
    const UiHit hit = HitTest(CollectWidgets(world, canvas.Root()), point);
    if (!hit.receiver)
        return nullptr;
    if (auto* slider = hit.receiver->GetComponent<Slider>(); slider && slider->IsUsable()) {
        dragging_[pointerId] = slider;
        // The slider jumps to the pressed point at once, without waiting for a move.
        Drag(world, ui, canvas, *slider, point);
        return hit.receiver;
    }
    std::string whyNot;
    if (!ui.PointerDown(*hit.receiver, whyNot, pointerId, point))
        return nullptr;
    // Noted only after UiSystem took the press, so CancelAll does not cancel refused ones.
    lastPoint_[pointerId] = point;
    return hit.receiver;
}

void UiPointerInput::Move(World& world, UiSystem& ui, const UiCanvas& canvas, int pointerId,
                          Vector2 screenPoint) {
    const Vector2 point = canvas.ToCanvas(screenPoint);
    if (auto it = dragging_.find(pointerId); it != dragging_.end()) {
        // The slider can vanish or become unusable in mid-drag. The entry stays until release, so
        // a slider that becomes usable again follows the pointer once more.
        if (Slider* slider = it->second.Get(); slider && slider->IsUsable())
            Drag(world, ui, canvas, *slider, point);
        return;
    }
    if (lastPoint_.contains(pointerId))
        lastPoint_[pointerId] = point;
}

void UiPointerInput::Up(World& world, UiSystem& ui, const UiCanvas& canvas, int pointerId,
                        Vector2 screenPoint) {
    const Vector2 point = canvas.ToCanvas(screenPoint);
    // A drag has already set its value through Down and Move, so its release point is not applied
    // and UiSystem is not told.
    if (dragging_.erase(pointerId) > 0)
        return;
    // Erased before the Pressed check, so no stale point remains when UiSystem no longer holds
    // this press.
    lastPoint_.erase(pointerId);
    if (!ui.Pressed(pointerId))
        return;
    const UiHit hit = HitTest(CollectWidgets(world, canvas.Root()), point);
    std::string whyNot;
    // A release over no receiver, or one that PointerUp refuses, is handed to CancelPointer.
    if (!hit.receiver || !ui.PointerUp(*hit.receiver, whyNot, pointerId, point))
        ui.CancelPointer(pointerId, point);
}

// Slider drags are just forgotten and keep their last value. Presses are cancelled at the last
// point noted for them, as there is no release event to supply one.
void UiPointerInput::CancelAll(UiSystem& ui) {
    dragging_.clear();
    for (const auto& [pointer, point] : lastPoint_)
        ui.CancelPointer(pointer, point);
    lastPoint_.clear();
}

} // namespace engine
