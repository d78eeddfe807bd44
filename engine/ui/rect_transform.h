#pragma once
// Anchored rectangles of the user interface, in canvas units (2048 high, origin bottom left).
// A widget's rectangle is resolved from its parent's: the anchors are fractions of the parent's
// rectangle; with both anchors equal the widget has the fixed size sizeDelta, with anchors
// apart it stretches and sizeDelta is added to the stretched size. The pivot (0..1 of the
// widget) sits at anchoredPosition from the anchor point. The object's Transform is not used.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace eng::ui {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // This widget's rectangle inside a parent rectangle.
    Rect Resolve(const Rect& parent) const;
    // This widget's rectangle on the canvas, resolved through every parent rectangle.
    Rect CanvasRect() const;

    // Shorthands for the two common layouts.
    void Stretch(float inset = 0.0f);
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
};

// The canvas's size in canvas units for the current screen: 2048 high, width by aspect.
Vec2 CanvasSize();
// Canvas units per screen pixel, and the conversions between them.
float CanvasUnitsPerPixel();
Vec2 PixelToCanvas(Vec2 pixel);
Vec2 CanvasToPixel(Vec2 canvas);
// The rectangle an object covers on the canvas: its RectTransform's, else its parent's, and
// the whole canvas at a root.
Rect RectOf(const GameObject& object);

}  // namespace eng::ui
