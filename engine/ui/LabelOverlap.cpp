#include "engine/ui/LabelOverlap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiWidgets.h"

namespace engine {

namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
    const Vector2 aMax = a.Max(), bMax = b.Max();
    return a.min.x < bMax.x && b.min.x < aMax.x && a.min.y < bMax.y && b.min.y < aMax.y;
}

bool ShowsText(const GameObject& object) {
    const Text* text = object.GetComponent<Text>();
    return text && text->IsActiveAndEnabled() && !text->text.empty();
}

} // namespace

std::vector<std::string> OverlappingLabels(const World& world, float width, float height) {
    std::vector<UiWidget> labels;
    for (const UiWidget& w : CollectWidgets(world, UiCanvas::ForScreen(width, height).Root()))
        if (ShowsText(*w.object))
            labels.push_back(w);
    std::vector<std::string> pairs;
    for (std::size_t upper = 0; upper < labels.size(); ++upper)
        for (std::size_t lower = 0; lower < upper; ++lower)
            if (Overlap(labels[upper].rect, labels[lower].rect))
                pairs.push_back("'" + labels[upper].object->Name() + "' over '" +
                                labels[lower].object->Name() + "'");
    return pairs;
}

} // namespace engine
