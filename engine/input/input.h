#pragma once
// The primary pointer (first touch or the left mouse button), the keys the game reads, the
// window's focus and the screen, as the game reads them. Front ends feed it: BeginFrame once per
// frame, then Press / MoveTo / Release / PressKey as events arrive. Positions are pixels with
// the origin at the bottom left of the screen.
#include "engine/core/math.h"

namespace eng {

struct PointerState {
    bool down = false;  // went down this frame
    bool held = false;  // is down now
    bool up = false;    // went up this frame
    Vec2 position{0};

    bool operator==(const PointerState&) const = default;
};

// Keys the game reads. Escape is the desktop's and the browser's key and a phone's back
// button alike.
enum class Key { Escape };

namespace Input {

const PointerState& Pointer();
bool PointerDown();
bool PointerHeld();
bool PointerUp();
Vec2 PointerPosition();

// Whether the key went down this frame (a held key's repeats do not count).
bool KeyDown(Key key);
// False while the player cannot see or reach the game: the window without focus or minimised,
// the page hidden. Headless runs are always focused.
bool Focused();

int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int width, int height);

// Front-end side.
void BeginFrame();
void Press(Vec2 position);
void MoveTo(Vec2 position);
void Release(Vec2 position);
void PressKey(Key key);
void SetFocused(bool focused);
void Reset();

}  // namespace Input
}  // namespace eng
