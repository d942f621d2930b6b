/*
 * Flattens the object tree into rectangles in drawing order and finds what a pointer falls on.
 * CollectWidgets goes down from the roots, handing each object's rectangle and layer to its
 * children, then sorts by layer. HitTest reads that list from the back, so the last-drawn widget
 * wins, and climbs the parents for a receiver. DrawOrderOf works out the same order for a single
 * object without the list, so both must treat layers and siblings alike.
 */
#include "engine/ui/UiWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

namespace {

// The layer a Canvas on `object` starts, or `inherited` when it carries none that is enabled.
int LayerAt(const GameObject& object, int inherited) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->Enabled() ? canvas->sortingOrder : inherited;
}

void Collect(GameObject& object, const UiRect& parent, int layer, std::vector<UiWidget>& out) {
    // An inactive object cuts off its whole subtree.
    if (!object.ActiveInHierarchy())
        return;
    layer = LayerAt(object, layer);
    // An object without a RectLayout adds no widget and passes its parent's rectangle on
    // unchanged.
    UiRect inner = parent;
    if (const auto* layout = object.GetComponent<RectLayout>()) {
        inner = layout->RectIn(parent);
        out.push_back({&object, inner, layer});
    }
    for (const auto& child : object.Children())
        Collect(*child, inner, layer, out);
}

// All four edges are inclusive, so a point on a shared border lies in both rectangles and drawing
// order decides.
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
        // A slider that is not usable does not take the press, so HitTest goes on to its parents.
        if (const auto* slider = dynamic_cast<const Slider*>(c.get()); slider && slider->IsUsable())
            return true;
    }
    return false;
}

} // namespace

UiDrawOrder DrawOrderOf(const GameObject& object) {
    UiDrawOrder order;
    bool layerFound = false;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        // Only the nearest enabled Canvas sets the layer, but the climb goes on because the path
        // needs every ancestor.
        if (!layerFound)
            if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
                order.layer = canvas->sortingOrder;
                layerFound = true;
            }
        const auto& siblings = o->Parent() ? o->Parent()->Children() : o->GetWorld().Roots();
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [o](const auto& sibling) { return sibling.get() == o; });
        order.path.push_back(static_cast<std::size_t>(it - siblings.begin()));
    }
    // Indices were gathered from the object upwards. Reversed, the first child of the second root
    // gives {1, 0}, which sorts after its parent's {1}.
    std::reverse(order.path.begin(), order.path.end());
    return order;
}

std::vector<UiWidget> CollectWidgets(const World& world, const UiRect& canvas) {
    std::vector<UiWidget> out;
    for (const auto& root : world.Roots())
        Collect(*root, canvas, 0, out);
    // Stable: each layer keeps hierarchy order. Most frames are in order already.
    const auto byLayer = [](const UiWidget& a, const UiWidget& b) {
        return a.layer < b.layer;
    };
    if (!std::is_sorted(out.begin(), out.end(), byLayer))
        std::stable_sort(out.begin(), out.end(), byLayer);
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
