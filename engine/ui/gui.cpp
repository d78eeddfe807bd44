/*
 * Labels are copied into one process-wide queue in pixels, then scaled to canvas units and drawn
 * in call order by Flush, which empties the queue. The queue and the fallback font are
 * function-local statics, each paired in kStatics with a reset and a test that it is empty. The
 * fallback is looked up at the flush, so a font set after Label still applies.
 */
#include "engine/ui/gui.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/statics/statics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

namespace {

struct PendingLabel {
    Rect rect;
    // An own copy, since the caller's view may be gone by the flush.
    std::string text;
    // Holds its font by raw pointer, so that font must live until the flush.
    GuiStyle style;
};

std::vector<PendingLabel>& Pending() {
    static std::vector<PendingLabel> labels;
    return labels;
}

std::shared_ptr<Font>& DefaultFontSlot() {
    static std::shared_ptr<Font> font;
    return font;
}

const StaticsOwner kStatics{
    StaticWith(
        StaticKind::Play, "eng::ui::Pending()::labels", "none",
        "the immediate labels queued this frame", [] { Pending().clear(); },
        [] { return Pending().empty(); }),
    StaticWith(
        StaticKind::Setup, "eng::ui::DefaultFontSlot()::font", "none",
        "the font every label falls back to", [] { DefaultFontSlot().reset(); },
        [] { return !DefaultFontSlot(); }),
};

}  // namespace

void Gui::Label(const Rect& pixels, std::string_view text, const GuiStyle& style) {
    // The interface's system flushes the labels every frame, after the widgets, so it must
    // exist once one is queued.
    if (World* world = World::Current()) world->System<UiSystem>();
    Pending().push_back({pixels, std::string(text), style});
}

void Gui::Flush(Renderer& renderer) {
    // On a screen 1024 pixels high k is 2, so a 32 pixel font draws at 64 units.
    float k = CanvasUnitsPerPixel();
    for (const PendingLabel& label : Pending()) {
        Font* font = label.style.font ? label.style.font : DefaultFont();
        // With no font at all the label is skipped, and still forgotten below.
        if (font == nullptr) continue;
        UiText draw;
        draw.font = font;
        draw.text = label.text;
        draw.rect = {label.rect.x * k, label.rect.y * k, label.rect.width * k,
                     label.rect.height * k};
        draw.size = label.style.fontSize * k;
        draw.color = label.style.color;
        draw.hAlign = label.style.hAlign;
        draw.vAlign = label.style.vAlign;
        renderer.DrawUiText(draw);
    }
    Pending().clear();
}

size_t Gui::PendingLabels() {
    return Pending().size();
}

void SetDefaultFont(std::shared_ptr<Font> font) {
    DefaultFontSlot() = std::move(font);
}
Font* DefaultFont() {
    return DefaultFontSlot().get();
}

}  // namespace eng::ui
