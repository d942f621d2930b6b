/*
 * Follows one finger from grab to release and publishes its drag as two virtual axes. Touches
 * polled in Update and presses handed over by the UI both go through Grab and Release, with
 * finger_ as the lock: whichever arrives first takes the stick, and other fingers are ignored
 * until it is -1 again. Movement is read only in Update, so a press grabbed through the UI is
 * dragged by the touch with the same id.
 */
#include "packages/touchinput/TouchJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiCanvas.h"
#include "packages/touchinput/TouchSource.h"
#include "packages/touchinput/VirtualInput.h"

#include <algorithm>
#include <cmath>

namespace touchinput {

namespace {

// The canvas the screen's touches fall on (the headless screen when nothing draws).
engine::UiCanvas ScreenCanvas(const engine::World& world) {
    if (const auto* render = world.GetSystem<engine::RenderSystem>())
        return engine::UiCanvas::ForScreen(static_cast<float>(render->ScreenWidth()),
                                           static_cast<float>(render->ScreenHeight()));
    return engine::UiCanvas::ForScreen(engine::RenderSystem::HeadlessWidth,
                                       engine::RenderSystem::HeadlessHeight);
}

bool Inside(const engine::UiRect& rect, engine::Vector2 point) {
    const engine::Vector2 max = rect.Max();
    return point.x >= rect.min.x && point.y >= rect.min.y && point.x <= max.x && point.y <= max.y;
}

} // namespace

void TouchJoystick::Describe(engine::TypeBuilder<TouchJoystick>& type) {
    type.Field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .Field("verticalAxis", &TouchJoystick::verticalAxis)
        .Field("radius", &TouchJoystick::radius);
}

void TouchJoystick::Update() {
    const auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input)
        return;
    const engine::UiCanvas canvas = ScreenCanvas(GetWorld());
    for (const engine::Touch& touch : input->Touches()) {
        // Converted to canvas units first, so that the hit test, the origin and the radius share
        // one scale.
        const engine::Vector2 point = canvas.ToCanvas(touch.position);
        // Only a touch that has just begun can grab, so a finger sliding in from outside the
        // rectangle does not take the stick.
        if (finger_ < 0 && touch.phase == engine::TouchPhase::Began) {
            const auto* layout = Owner().GetComponent<engine::RectLayout>();
            if (layout && Inside(layout->CanvasRect(canvas.Root()), point))
                Grab(touch.fingerId, point);
            continue;
        }
        if (touch.fingerId != finger_)
            continue;
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            Release();
        else
            Drag(point);
    }
}

void TouchJoystick::OnPointerDown(const engine::PointerEvent& event) {
    if (finger_ < 0)
        Grab(event.pointerId, event.position);
}

void TouchJoystick::OnPointerUp(const engine::PointerEvent& event) {
    // Another finger lifting must not end the drag.
    if (event.pointerId == finger_)
        Release();
}

// A stick disabled in mid-drag has to publish zeros, or its source would keep the last deflection.
void TouchJoystick::OnDisable() {
    if (finger_ >= 0)
        Release();
}

void TouchJoystick::Grab(int finger, engine::Vector2 canvasPoint) {
    finger_ = finger;
    // The origin is the touch point, not the middle of the rectangle, so a grab starts at zero
    // deflection wherever it lands.
    origin_ = canvasPoint;
    value_ = {};
    Publish();
}

void TouchJoystick::Drag(engine::Vector2 canvasPoint) {
    // A radius of zero would divide by zero and a negative one would reverse the stick, so 1
    // stands in for both.
    const float reach = radius > 0.0f ? radius : 1.0f;
    engine::Vector2 offset = (canvasPoint - origin_) / reach;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Dividing by the length keeps the direction: with radius 120, a drag of (120, 160) becomes
    // (1, 1.33) with length 1.67, and ends as (0.6, 0.8).
    if (length > 1.0f)
        offset = offset / length;
    // Rounding in the division may leave an element just past 1; the clamp holds the promised
    // range.
    value_ = {std::clamp(offset.x, -1.0f, 1.0f), std::clamp(offset.y, -1.0f, 1.0f)};
    Publish();
}

void TouchJoystick::Release() {
    finger_ = -1;
    value_ = {};
    Publish();
}

void TouchJoystick::Publish() {
    if (auto* input = GetWorld().GetSystem<VirtualInput>()) {
        input->SetAxis(TouchSource(*this), horizontalAxis, value_.x);
        input->SetAxis(TouchSource(*this), verticalAxis, value_.y);
    }
}

} // namespace touchinput
