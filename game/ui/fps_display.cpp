#include "game/ui/fps_display.h"

#include <cstdio>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"

void SCR_FPSDisplay::Update() {
    // A frame that measured no real time (a hidden page, a minimised window: the front end
    // runs the world without a clock) says nothing of the frame rate and would drag the
    // average towards nothing.
    const float frame = eng::Time::UnscaledDeltaTime();
    if (frame <= 0) return;
    deltaTime += (frame - deltaTime) * 0.1f;
}

std::string SCR_FPSDisplay::Text() const {
    char text[64];
    // Before the first measured frame there is no rate to show.
    const float fps = deltaTime > 1e-4f ? 1.0f / deltaTime : 0.0f;
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime * 1000),
                  static_cast<double>(fps));
    return text;
}

void SCR_FPSDisplay::OnGUI() {
    const int w = eng::Input::ScreenWidth();
    const int h = eng::Input::ScreenHeight();
    const int size = FontSize(h);
    eng::ui::GuiStyle style;
    style.fontSize = static_cast<float>(size);
    style.color = {0, 0, 0, 1};
    style.hAlign = eng::HAlign::Left;
    style.vAlign = eng::VAlign::Top;
    // Screen pixels count from the bottom left: the top band of the screen, `size` high.
    eng::ui::Gui::Label(
        {0, static_cast<float>(h - size), static_cast<float>(w), static_cast<float>(size)}, Text(),
        style);
}
