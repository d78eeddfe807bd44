#pragma once
// The primary pointer as every front end reports it: the first touch, or the left mouse
// button. One state per frame.
#include <glm/vec2.hpp>

namespace eng {

struct PointerState {
    bool down = false;  // went down this frame
    bool held = false;  // is down now, at the end of this frame's events
    bool up = false;    // went up this frame (a tap within one frame has down and up both set)
    glm::vec2 position{0.0f};  // physical pixels, origin at the bottom-left of the drawable
};

}  // namespace eng
