/*
 * Holds the pointer, escape key, focus and screen size in file-level variables that the front end
 * writes and the game reads. BeginFrame has to run before a frame's events are fed in, because it
 * wipes the one-frame flags that those events set.
 */
#include "engine/input/input.h"

#include "engine/statics/statics.h"

namespace eng::Input {
namespace {
PointerState g_pointer;
bool g_escapeDown = false;
bool g_focused = true;
int g_width = 540;
int g_height = 960;

const StaticsOwner kStatics{
    StaticVar(StaticKind::Setup, "eng::Input::g_pointer", g_pointer, "up, at (0, 0)",
              "the primary pointer, fed by the front end"),
    StaticVar(StaticKind::Setup, "eng::Input::g_escapeDown", g_escapeDown, "false",
              "the back key this frame"),
    StaticVar(StaticKind::Setup, "eng::Input::g_focused", g_focused, "true",
              "whether the window or page has the focus"),
    StaticVar(StaticKind::Setup, "eng::Input::g_width", g_width, "540",
              "the screen's width, pixels"),
    StaticVar(StaticKind::Setup, "eng::Input::g_height", g_height, "960",
              "the screen's height, pixels"),
};
}  // namespace

const PointerState& Pointer() {
    return g_pointer;
}
bool PointerDown() {
    return g_pointer.down;
}
bool PointerHeld() {
    return g_pointer.held;
}
bool PointerUp() {
    return g_pointer.up;
}
Vec2 PointerPosition() {
    return g_pointer.position;
}
bool KeyDown(Key key) {
    switch (key) {
        case Key::Escape:
            return g_escapeDown;
    }
    return false;
}
bool Focused() {
    return g_focused;
}
int ScreenWidth() {
    return g_width;
}
int ScreenHeight() {
    return g_height;
}

void SetScreenSize(int width, int height) {
    // A width of zero or less, as 0 by 960, is stored as 1, so code that divides by the size never
    // meets a zero.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

// Held and position carry over, so a drag lasts across frames without new events.
void BeginFrame() {
    g_pointer.down = false;
    g_pointer.up = false;
    g_escapeDown = false;
}

void Press(Vec2 position) {
    g_pointer.position = position;
    // A second Press without a Release only moves the pointer. A Press and Release within one
    // frame leave down and up both true and held false, so a quick tap still shows.
    if (!g_pointer.held) g_pointer.down = true;
    g_pointer.held = true;
}

void MoveTo(Vec2 position) {
    g_pointer.position = position;
}

void Release(Vec2 position) {
    g_pointer.position = position;
    if (g_pointer.held) g_pointer.up = true;
    g_pointer.held = false;
}

void PressKey(Key key) {
    switch (key) {
        case Key::Escape:
            g_escapeDown = true;
            break;
    }
}

void SetFocused(bool focused) {
    g_focused = focused;
}

// The screen size is left as it was.
void Reset() {
    g_pointer = PointerState{};
    g_escapeDown = false;
    g_focused = true;
}

}  // namespace eng::Input
