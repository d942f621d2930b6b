/*
 * Keeps a countdown that Show starts and Update runs down, hiding the mark once it reaches zero.
 * Notify lets callers report a hit without holding a reference to the marker.
 */
#include "game/player/HitMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

void HitMarker::Describe(engine::TypeBuilder<HitMarker>& type) {
    type.Field("mark", &HitMarker::mark)
        .Field("showSeconds", &HitMarker::showSeconds)
        .Field("hitColor", &HitMarker::hitColor)
        .Field("killColor", &HitMarker::killColor);
}

void HitMarker::Show(bool killed) {
    // A new hit restarts the full time instead of adding to what is left.
    remaining_ = showSeconds;
    if (!mark)
        return;
    mark->color = killed ? killColor : hitColor;
    mark->Owner().SetActive(true);
}

void HitMarker::Notify(engine::World& world, bool killed) {
    if (HitMarker* marker = world.FindObjectOfType<HitMarker>())
        marker->Show(killed);
}

void HitMarker::Awake() {
    if (mark)
        mark->Owner().SetActive(false);
}

void HitMarker::Update() {
    if (remaining_ > 0.0f)
        remaining_ -= GetWorld().Time().deltaTime;
    if (remaining_ <= 0.0f && mark && mark->Owner().ActiveSelf())
        mark->Owner().SetActive(false);
}
