#pragma once
// The menu's words for a new player: the level the next run plays ("Level 3"), and a short
// "Drag to play" hint. Both come and go with the tutorial hand: hidden while the shop is open
// (its row stands where the level is written), shown again when it closes. A tap on the field
// nudges the hint. Reads the level module and the hand; changes only looks.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace eng::ui {
class Text;
}

class SCR_MenuHints : public eng::Component {
  public:
    static constexpr float NUDGE_SECONDS = 0.6f;
    static constexpr float NUDGE_GROWTH = 0.25f;  // the hint's largest extra size, a share

    eng::Ref<eng::GameObject> level;     // carries the level's text
    eng::Ref<eng::GameObject> dragHint;  // carries the hint's text

    void Start();
    void LateUpdate();
    // A tap on the field that started nothing: the hint swells and settles once.
    void Nudge();

  private:
    float nudge_ = 0;     // seconds of the swell still to go
    float hintSize_ = 0;  // the hint's own font size
};
