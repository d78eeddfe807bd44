#pragma once
// The primary pointer (first touch or the left mouse button) and the screen, as the game reads
// them. Front ends feed it: BeginFrame once per frame, then Press / MoveTo / Release as events
// arrive. Positions are pixels with the origin at the bottom left of the screen.
#include "engine/core/math.h"

namespace eng {

struct PointerState {
    bool down = false;  // went down this frame
    bool held = false;  // is down now
    bool up = false;    // went up this frame
    Vec2 position{0};
};

namespace Input {

const PointerState& Pointer();
bool PointerDown();
bool PointerHeld();
bool PointerUp();
Vec2 PointerPosition();

int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int width, int height);

// Front-end side.
void BeginFrame();
void Press(Vec2 position);
void MoveTo(Vec2 position);
void Release(Vec2 position);
void Reset();

}  // namespace Input
}  // namespace eng
