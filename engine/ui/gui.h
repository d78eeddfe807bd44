#pragma once
// Immediate-mode text labels, drawn after every widget (debug read-outs, the frame counter).
// Call Gui::Label from a component's OnGUI each frame it should show; nothing is kept.
// Rectangles are screen pixels with the origin at the bottom left, sizes in pixels.
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace eng::ui {

struct GuiStyle {
    Font* font = nullptr;  // nullptr: the default font
    float fontSize = 32.0f;
    Color color;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
};

namespace Gui {

void Label(const Rect& pixels, std::string_view text, const GuiStyle& style = {});
// Draws this frame's labels over everything and forgets them; the render system calls it.
void Flush(Renderer& renderer);
size_t PendingLabels();

}  // namespace Gui

// The font for labels and Text widgets that name none. The engine keeps it alive.
void SetDefaultFont(std::shared_ptr<Font> font);
Font* DefaultFont();

}  // namespace eng::ui
