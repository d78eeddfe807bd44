#pragma once
// A diagnostic read-out of the smoothed frame time and frame rate in the top-left corner,
// e.g. "16.7 ms (60 fps)". The average follows unscaled time, so a paused game still updates.
#include <string>

#include "engine/core/component.h"

class SCR_FPSDisplay : public eng::Component {
  public:
    float deltaTime = 0;  // smoothed frame time, seconds

    void Update();
    void OnGUI();
    // The read-out's text and font size for a screen `screenHeight` pixels high.
    std::string Text() const;
    static int FontSize(int screenHeight) { return screenHeight * 2 / 100; }
};
