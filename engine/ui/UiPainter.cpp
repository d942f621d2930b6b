/*
 * Walks the widgets in the order CollectWidgets returns them and appends their shapes and texts to
 * the draw list in screen pixels. Within one object the picture or plain button box comes first,
 * then the slider, then the text, so the text lies on top. The button's state tints only the
 * picture or the box. The one thing remembered between calls is which missing sprite names were
 * reported.
 */
#include "engine/ui/UiPainter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiFill.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWidgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Null stands for a missing component as well as an inactive or disabled one, so callers need a
// single test.
template <class C> const C* Enabled(const GameObject& o) {
    const C* c = o.GetComponent<C>();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

TextAnchorX AcrossOf(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperCenter:
    case TextAlignment::Center:
    case TextAlignment::LowerCenter:
        return TextAnchorX::Center;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
        return TextAnchorX::Right;
    default:
        return TextAnchorX::Left;
    }
}

TextAnchorY UpOf(TextAlignment a) {
    switch (a) {
    case TextAlignment::MiddleLeft:
    case TextAlignment::Center:
    case TextAlignment::MiddleRight:
        return TextAnchorY::Middle;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight:
        return TextAnchorY::Bottom;
    default:
        return TextAnchorY::Top;
    }
}

// Points run clockwise from the top in steps of 15 degrees, with texture coordinates on the circle
// that just fits the picture.
std::vector<CanvasVertex> Circle(Vector2 centre, float radius) {
    constexpr int Steps = 24;
    std::vector<CanvasVertex> out;
    for (int i = 0; i < Steps; ++i) {
        const float a = static_cast<float>(i) / Steps * 2.0f * std::numbers::pi_v<float>;
        out.push_back({{centre.x + radius * std::sin(a), centre.y + radius * std::cos(a)},
                       {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    return out;
}

} // namespace

// The interactable test comes before the held one, so a greyed button keeps its look while
// pressed. No button gives white, which leaves a plain image's colour unchanged.
Color UiPainter::ButtonTint(const Button* button, bool held) {
    if (!button || !button->IsActiveAndEnabled())
        return Color::White();
    if (!button->interactable)
        return {0.78f, 0.78f, 0.78f, 0.5f};
    if (held)
        return {0.78f, 0.78f, 0.78f, 1.0f};
    return Color::White();
}

void UiPainter::Paint(World& world, Vector2 screenSize, CanvasDrawList& out) {
    // Layout happens in reference pixels and each rectangle is converted afterwards: on a 960 x
    // 540 screen the scale is 0.5, and a widget 100 wide covers 50 pixels.
    const UiCanvas canvas = UiCanvas::ForScreen(screenSize.x, screenSize.y);
    const UiSystem* ui = world.GetSystem<UiSystem>();
    const AssetLibrary* assets = world.GetSystem<AssetLibrary>();
    for (const UiWidget& widget : CollectWidgets(world, canvas.Root())) {
        const GameObject& o = *widget.object;
        const Vector2 min = canvas.ToScreen(widget.rect.min);
        const Vector2 size = canvas.ToScreen(widget.rect.size);
        if (size.x <= 0.0f || size.y <= 0.0f)
            continue;
        const Button* button = Enabled<Button>(o);
        const Color tint = ButtonTint(button, ui && ui->IsHeld(o));

        if (const Image* image = Enabled<Image>(o)) {
            const Texture* texture = nullptr;
            const RenderTexture* target = nullptr;
            if (!image->sprite.empty()) {
                if (assets) {
                    // A texture takes precedence; a render texture is looked up only when no
                    // texture has that name.
                    texture = assets->Find<Texture>(image->sprite);
                    if (!texture)
                        target = assets->Find<RenderTexture>(image->sprite);
                }
                // The insert stands last in the condition so that only names that were not found
                // enter the set. Its result is true the first time only, which keeps a missing
                // sprite from logging on every paint.
                if (!texture && !target && warned_.insert(image->sprite).second)
                    world.Log().Warning("image '" + o.Name() + "': no texture or render texture named '" +
                                        image->sprite + "'; drawing its colour alone");
            }
            // With neither texture nor target found, both pointers are null and the shape carries
            // just the tinted colour.
            out.AddShape(FillShape(min, size, image->fillMethod, image->FillAmount()),
                         Times(image->color, tint), texture, target);
        } else if (button) {
            out.AddRect(min, size, Times(PlainButton, tint));
        }

        if (const Slider* slider = Enabled<Slider>(o)) {
            // An object with an Image component gets no track, as the picture takes its place
            // behind the fill.
            if (!o.GetComponent<Image>())
                out.AddRect(min, size, SliderTrack);
            const float t = std::clamp(slider->NormalizedValue(), 0.0f, 1.0f);
            // The margin is 15% of the height but at most 4 reference pixels: at scale 1, a bar 20
            // high gets 3 and a bar 40 high gets 4, not 6.
            const float inset = std::min(size.y * 0.15f, 4.0f * canvas.scale);
            const Vector2 fillMin{min.x + inset, min.y + inset};
            const Vector2 fillSize{(size.x - 2 * inset) * t, size.y - 2 * inset};
            if (fillSize.x > 0 && fillSize.y > 0)
                out.AddRect(fillMin, fillSize, SliderFill);
            // The handle is centred on the end of the fill, and its radius of 0.6 heights makes it
            // stand out above and below the bar. Sliders that are not interactable go without it
            // and look like plain bars.
            if (slider->interactable)
                out.AddShape(Circle({fillMin.x + fillSize.x, min.y + size.y * 0.5f}, size.y * 0.6f),
                             SliderHandle);
        }

        // The font size is in reference pixels, so it needs the same scale as the rectangle.
        if (const Text* text = Enabled<Text>(o); text && !text->text.empty())
            out.AddText(text->text, min, size, static_cast<float>(text->fontSize) * canvas.scale, text->color,
                        AcrossOf(text->alignment), UpOf(text->alignment));
    }
}

} // namespace engine
