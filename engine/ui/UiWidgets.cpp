#include "engine/ui/UiWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

void Collect(GameObject& object, const UiRect& parent, std::vector<UiWidget>& out) {
    if (!object.ActiveInHierarchy())
        return;
    UiRect inner = parent;
    if (const auto* layout = object.GetComponent<RectLayout>()) {
        inner = layout->RectIn(parent);
        out.push_back({&object, inner});
    }
    for (const auto& child : object.Children())
        Collect(*child, inner, out);
}

bool Contains(const UiRect& r, Vector2 p) {
    const Vector2 max = r.Max();
    return p.x >= r.min.x && p.y >= r.min.y && p.x <= max.x && p.y <= max.y;
}

bool CatchesPointer(const GameObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget)
            return true;
        if (dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const PointerHandler*>(c.get()))
            return true;
    }
    return false;
}

bool TakesPress(const GameObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const PointerHandler*>(c.get()))
            return true;
        if (const auto* slider = dynamic_cast<const Slider*>(c.get()); slider && slider->IsUsable())
            return true;
    }
    return false;
}

} // namespace

std::vector<UiWidget> CollectWidgets(const World& world, const UiRect& canvas) {
    std::vector<UiWidget> out;
    for (const auto& root : world.Roots())
        Collect(*root, canvas, out);
    return out;
}

UiHit HitTest(const std::vector<UiWidget>& widgets, Vector2 point) {
    UiHit hit;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (!Contains(it->rect, point) || !CatchesPointer(*it->object))
            continue;
        hit.top = it->object;
        break;
    }
    for (GameObject* o = hit.top; o; o = o->Parent())
        if (TakesPress(*o)) {
            hit.receiver = o;
            break;
        }
    return hit;
}

} // namespace engine
