#pragma once
// The drawable widgets: images and text labels. Each fills its object's rectangle.
#include <string>

#include "engine/anim/anim_target.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng::ui {

// Something a widget draws. raycastTarget makes it catch presses for the nearest button or
// toggle at or above it in the hierarchy (a button's label passes its presses to the button).
class Graphic : public Component, public ColorTarget {
  public:
    Color color;
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    // Draws in `rect` (canvas units) with alpha multiplied by the groups above it.
    virtual void DrawUi(Renderer& renderer, const Rect& rect, float groupAlpha) const = 0;

  protected:
    friend class Selectable;
    // The colour actually drawn: color tinted by a button's state look.
    Color Tinted(float groupAlpha) const;
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    const Sprite* spriteOverride_ = nullptr;
};

class Image : public Graphic, public SpriteTarget {
  public:
    const Sprite* sprite = nullptr;  // nullptr: a solid rectangle of the colour
    float fillAmount = 1.0f;         // share shown from the left edge, cropped

    void SetSprite(const Sprite* s) override { sprite = s; }
    void DrawUi(Renderer& renderer, const Rect& rect, float groupAlpha) const override;
};

class Text : public Graphic {
  public:
    Font* font = nullptr;  // nullptr: the default font (SetDefaultFont)
    std::string text;
    float fontSize = 64.0f;  // em height in canvas units
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool shrinkToFit = false;  // a line wider than the rectangle shrinks to fit it
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  // a rim round the glyphs; off at alpha 0
    float outlineWidth = 0.0f;                   // canvas units

    void DrawUi(Renderer& renderer, const Rect& rect, float groupAlpha) const override;
};

}  // namespace eng::ui
