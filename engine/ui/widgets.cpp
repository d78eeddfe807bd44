/*
 * Packs each widget's fields, with the rectangle and group alpha from UiSystem's walk, into one
 * draw request for the renderer.
 */
#include "engine/ui/widgets.h"

#include "engine/ui/gui.h"

namespace eng::ui {

// Groups fade alpha only: an opaque graphic with tint alpha 0.5 under group alpha 0.5 draws at
// 0.25.
Color Graphic::Tinted(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * groupAlpha};
}

void Image::DrawUi(Renderer& renderer, const Rect& rect, float groupAlpha) const {
    UiImage draw;
    // The state's sprite leaves `sprite` untouched, so clearing the override brings it back.
    draw.sprite = spriteOverride_ ? spriteOverride_ : sprite;
    draw.rect = rect;
    draw.color = Tinted(groupAlpha);
    draw.fillAmount = fillAmount;
    renderer.DrawUiImage(draw);
}

void Text::DrawUi(Renderer& renderer, const Rect& rect, float groupAlpha) const {
    Font* f = font ? font : DefaultFont();
    if (f == nullptr || text.empty()) return;
    UiText draw;
    draw.font = f;
    draw.text = text;
    draw.rect = rect;
    draw.size = fontSize;
    draw.color = Tinted(groupAlpha);
    draw.hAlign = hAlign;
    draw.vAlign = vAlign;
    draw.shrinkToFit = shrinkToFit;
    draw.outlineColor = outlineColor;
    draw.outlineWidth = outlineWidth;
    renderer.DrawUiText(draw);
}

}  // namespace eng::ui
