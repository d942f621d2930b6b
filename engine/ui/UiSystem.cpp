/*
 * Checks widget actions when they are requested, queues the accepted ones and hands them to
 * pointer handlers, buttons and sliders in OnInput. PointerDown, PointerUp and CancelPointer
 * change held_ at once, so a later request in the same frame already sees the pointer state the
 * queue will lead to. Deliver works from the refs stored in each Action instead, since held_ may
 * have moved on by then. Callbacks can hide, cover or destroy widgets between request and
 * delivery, so modal cover and usability are tested a second time there.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiWidgets.h"

#include <algorithm>

namespace engine {

namespace {

// The walk starts at the object itself, so a panel counts as within itself and does not block its
// own handlers.
bool IsWithin(const GameObject& object, const GameObject& panel) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == &panel)
            return true;
    return false;
}

std::string Quoted(const GameObject& o) {
    return "'" + o.Name() + "'";
}

// Something on `target` that a press reaches: an enabled pointer handler or button.
bool TakesPresses(const GameObject& target) {
    for (const auto& c : target.Components())
        if (c->IsActiveAndEnabled() &&
            (dynamic_cast<const PointerHandler*>(c.get()) || dynamic_cast<const Button*>(c.get())))
            return true;
    return false;
}

// Without a RectLayout the position keeps PointerEvent's default. Deliver replaces the centre with
// the real point when the action carries one.
PointerEvent EventOn(const GameObject& target, int pointerId) {
    PointerEvent e;
    e.pointerId = pointerId;
    if (const auto* layout = target.GetComponent<RectLayout>())
        e.position = layout->CanvasRect().Center();
    return e;
}

// Calls `hook` on every active, enabled pointer handler of `target`. Handlers may add or
// remove components, so they are collected first and checked again before each call.
void Notify(World& world, GameObject& target, const PointerEvent& event,
            void (PointerHandler::*hook)(const PointerEvent&), const char* what) {
    // Components added by a hook during the second loop are not in this list, so they do not hear
    // the current event.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target.Components())
        if (dynamic_cast<PointerHandler*>(c.get()))
            handlers.emplace_back(c.get());
    for (const auto& ref : handlers) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled())
            world.Guard(c, what, [&] { (dynamic_cast<PointerHandler*>(c)->*hook)(event); });
    }
}

// The widget changed between the action being accepted and delivered (a callback hid it):
// the player's input falls on nothing, as it would on screen.
void Dropped(World& world, const char* what, const std::string& why) {
    world.Log().Warning(std::string(what) + " dropped: " + why);
}

// A release over the pressed object clicks its button when usable. `accepted`: the click
// was checked when the script gave it, so a change since is worth a warning.
void ClickButton(World& world, GameObject& target, bool accepted) {
    auto* button = target.GetComponent<Button>();
    if (!button)
        return;
    // A plain release stays silent here, because PointerUp accepts a target without asking whether
    // its button is usable.
    if (!button->IsUsable()) {
        if (accepted)
            Dropped(world, "click", button->WhyNotUsable());
        return;
    }
    world.Guard(button, "onClick", [button] { button->Click(); });
}

} // namespace

void UiSystem::AddModal(GameObject& panel) {
    // Removing first keeps each panel in the list once and moves a panel added again to the end.
    RemoveModal(panel);
    modals_.emplace_back(&panel);
}

void UiSystem::RemoveModal(GameObject& panel) {
    // Entries whose panel is gone are dropped as well, so each add or remove also prunes the list.
    std::erase_if(modals_, [&panel](const Ref<GameObject>& m) { return !m || m.Get() == &panel; });
}

bool UiSystem::ModalShown() const {
    return std::any_of(modals_.begin(), modals_.end(),
                       [](const Ref<GameObject>& m) { return m && m->ActiveInHierarchy(); });
}

// Names the first covering panel in registration order, which need not be the topmost one. On
// equal layers, an object with path {0, 2} is behind a panel with path {1}, while an object with
// path {2} is drawn after that panel and still takes input.
std::string UiSystem::WhyBehindModal(const GameObject& object) const {
    UiDrawOrder order;
    for (const Ref<GameObject>& ref : modals_) {
        const GameObject* panel = ref.Get();
        if (!panel || !panel->ActiveInHierarchy() || IsWithin(object, *panel))
            continue;
        // DrawOrderOf puts at least the object's own index in the path, so an empty path means it
        // has not been computed yet. The work is skipped when no shown panel could cover the
        // object.
        if (order.path.empty())
            order = DrawOrderOf(object);
        if (order < DrawOrderOf(*panel))
            return Quoted(object) + " is behind the panel " + Quoted(*panel);
    }
    return {};
}

bool UiSystem::Click(GameObject& target, std::string& whyNot, int pointerId) {
    const Button* button = target.GetComponent<Button>();
    if (!button) {
        whyNot = Quoted(target) + " has no button";
        return false;
    }
    if (whyNot = button->WhyNotUsable(); !whyNot.empty())
        return false;
    if (whyNot = WhyBehindModal(target); !whyNot.empty())
        return false;
    // A click is a whole press and release, so it needs a pointer that is up. If the held object
    // is gone, Pressed gives null and the old entry does not block.
    if (GameObject* held = Pressed(pointerId)) {
        whyNot = "pointer " + std::to_string(pointerId) + " is held down on " + Quoted(*held);
        return false;
    }
    queue_.push_back({Kind::Click, &target, nullptr, pointerId, 0.0f, false, {}});
    return true;
}

bool UiSystem::PointerDown(GameObject& target, std::string& whyNot, int pointerId) {
    if (whyNot = WhyHidden(target); !whyNot.empty())
        return false;
    if (whyNot = WhyBehindModal(target); !whyNot.empty())
        return false;
    // Only the target's own components count, not its parents'. An enabled button is enough even
    // when it is not usable; ClickButton tests that at the release.
    if (!TakesPresses(target)) {
        whyNot = "nothing on " + Quoted(target) + " takes a press";
        return false;
    }
    if (GameObject* held = Pressed(pointerId)) {
        whyNot = "pointer " + std::to_string(pointerId) + " is already held down on " + Quoted(*held);
        return false;
    }
    // Set on acceptance rather than on delivery, so a PointerUp queued in the same frame finds the
    // press.
    held_[pointerId] = &target;
    queue_.push_back({Kind::Down, &target, nullptr, pointerId, 0.0f, false, {}});
    return true;
}

// There is no modal check, so a panel opened after the press does not block the release. A refusal
// leaves held_ untouched: the pointer is still down and can be released elsewhere or cancelled.
bool UiSystem::PointerUp(GameObject& target, std::string& whyNot, int pointerId) {
    if (whyNot = WhyHidden(target); !whyNot.empty())
        return false;
    auto it = held_.find(pointerId);
    if (it == held_.end()) {
        whyNot = "pointer " + std::to_string(pointerId) + " is not held down";
        return false;
    }
    // The pressed object must go into the action before the erase below invalidates the iterator.
    queue_.push_back({Kind::Up, &target, it->second, pointerId, 0.0f, false, {}});
    held_.erase(it);
    return true;
}

// held_ is not consulted, so a slider can be moved while a pointer is down.
bool UiSystem::SetSlider(GameObject& target, float value, std::string& whyNot) {
    const Slider* slider = target.GetComponent<Slider>();
    if (!slider) {
        whyNot = Quoted(target) + " has no slider";
        return false;
    }
    if (whyNot = slider->WhyNotUsable(); !whyNot.empty())
        return false;
    if (whyNot = WhyBehindModal(target); !whyNot.empty())
        return false;
    queue_.push_back({Kind::Slider, &target, nullptr, UiSystem::ScriptPointer, value, false, {}});
    return true;
}

bool UiSystem::PointerDown(GameObject& target, std::string& whyNot, int pointerId, Vector2 position) {
    if (!PointerDown(target, whyNot, pointerId))
        return false;
    // A successful call above has pushed its action last, so back() is that action. The PointerUp
    // overload relies on the same order.
    queue_.back().hasPosition = true;
    queue_.back().position = position;
    return true;
}

bool UiSystem::PointerUp(GameObject& target, std::string& whyNot, int pointerId, Vector2 position) {
    if (!PointerUp(target, whyNot, pointerId))
        return false;
    queue_.back().hasPosition = true;
    queue_.back().position = position;
    return true;
}

bool UiSystem::CancelPointer(int pointerId, Vector2 position) {
    // An entry whose object has been destroyed is still removed and reported as true; its queued
    // release then reaches nobody.
    auto it = held_.find(pointerId);
    if (it == held_.end())
        return false;
    // A release over nothing: it reaches the pressed object, which is not the target.
    queue_.push_back({Kind::Up, nullptr, it->second, pointerId, 0.0f, true, position});
    held_.erase(it);
    return true;
}

// Reads held_, so the answer turns true when the press is accepted, before OnPointerDown has been
// delivered.
bool UiSystem::IsHeld(const GameObject& target) const {
    for (const auto& [pointer, held] : held_)
        if (held.Get() == &target)
            return true;
    return false;
}

GameObject* UiSystem::Pressed(int pointerId) const {
    auto it = held_.find(pointerId);
    return it == held_.end() ? nullptr : it->second.Get();
}

void UiSystem::OnInput(World& world) {
    // Delivery may queue more actions (a click handler driving another widget); those wait
    // for the next frame.
    std::vector<Action> now = std::move(queue_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly before callbacks
    // push to it.
    queue_.clear();
    for (const Action& action : now)
        Deliver(world, action);
}

void UiSystem::Deliver(World& world, const Action& action) {
    auto eventOn = [&action](const GameObject& object) {
        PointerEvent e = EventOn(object, action.pointerId);
        if (action.hasPosition)
            e.position = action.position;
        return e;
    };
    GameObject* target = action.target.Get();
    if (!target) {
        // Destroyed since the action was accepted; a release still reaches the pressed object.
        if (action.kind != Kind::Up)
            return;
    }
    // Releases skip this test, so the pressed object hears the end of its press even when a panel
    // has opened meanwhile.
    if (target && action.kind != Kind::Up) {
        // A modal panel shown since the action was accepted now covers the widget.
        if (const std::string behind = WhyBehindModal(*target); !behind.empty()) {
            Dropped(world, action.kind == Kind::Slider ? "slider move" : "press", behind);
            return;
        }
    }
    switch (action.kind) {
    case Kind::Click: {
        // Built once, so press and release carry the same position even if OnPointerDown moves the
        // widget.
        const PointerEvent e = eventOn(*target);
        Notify(world, *target, e, &PointerHandler::OnPointerDown, "OnPointerDown");
        Notify(world, *target, e, &PointerHandler::OnPointerUp, "OnPointerUp");
        ClickButton(world, *target, true);
        break;
    }
    case Kind::Down:
        Notify(world, *target, eventOn(*target), &PointerHandler::OnPointerDown, "OnPointerDown");
        break;
    case Kind::Up:
        // Press on A and release over B: A's handlers get OnPointerUp with B's centre or the real
        // point, and no button clicks. After CancelPointer the target is null, so A itself is
        // passed, but the stored position replaces its centre.
        if (GameObject* pressed = action.pressed.Get()) {
            Notify(world, *pressed, eventOn(target ? *target : *pressed), &PointerHandler::OnPointerUp,
                   "OnPointerUp");
            if (pressed == target)
                ClickButton(world, *target, false);
        }
        break;
    case Kind::Slider:
        if (auto* slider = target->GetComponent<Slider>()) {
            if (slider->IsUsable())
                world.Guard(slider, "onValueChanged", [slider, &action] { slider->SetValue(action.value); });
            else
                Dropped(world, "slider move", slider->WhyNotUsable());
        }
        break;
    }
}

} // namespace engine
