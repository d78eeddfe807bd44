/*
 * Rectangles resolve by recursion up the hierarchy: CanvasRect asks RectOf for the parent's
 * rectangle, and RectOf calls CanvasRect or climbs on until a Canvas or a root gives the whole
 * canvas. Nothing is cached, so each call sees the current anchors and screen size.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace eng::ui {

namespace {
constexpr float kCanvasHeight = 2048.0f;
}

Rect RectTransform::Resolve(const Rect& parent) const {
    Vec2 origin(parent.x, parent.y);
    Vec2 extent(parent.width, parent.height);
    Vec2 lo = origin + anchorMin * extent;
    Vec2 hi = origin + anchorMax * extent;
    Vec2 size = hi - lo + sizeDelta;
    // The pivot fraction applies to the anchor span here and to the final size below. In a parent
    // 1000 wide, the default anchors, pivot and size give 500, then a corner at 450.
    Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    Vec2 corner = pivotAt - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const {
    const GameObject* parent = GetGameObject()->Parent();
    Rect outer = parent ? RectOf(*parent) : Rect{0, 0, CanvasSize().x, CanvasSize().y};
    return Resolve(outer);
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    // The pivot is left alone, and margins are even only when it is centred: inset 10 in a width
    // of 1000 spans 10 to 990, but 0 to 980 with pivot 0.
    sizeDelta = {-2.0f * inset, -2.0f * inset};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Vec2 CanvasSize() {
    // At least 1, so a zero screen height never divides.
    float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
    float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
    return {kCanvasHeight * w / h, kCanvasHeight};
}

float CanvasUnitsPerPixel() {
    return kCanvasHeight / static_cast<float>(std::max(1, Input::ScreenHeight()));
}

Vec2 PixelToCanvas(Vec2 pixel) {
    return pixel * CanvasUnitsPerPixel();
}
Vec2 CanvasToPixel(Vec2 canvas) {
    return canvas / CanvasUnitsPerPixel();
}

Rect RectOf(const GameObject& object) {
    // Tested first, so a RectTransform beside a Canvas is ignored.
    if (object.GetComponent<Canvas>()) return {0, 0, CanvasSize().x, CanvasSize().y};
    if (auto* rt = object.GetComponent<RectTransform>()) return rt->CanvasRect();
    if (object.Parent()) return RectOf(*object.Parent());
    return {0, 0, CanvasSize().x, CanvasSize().y};
}

}  // namespace eng::ui
