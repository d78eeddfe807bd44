#pragma once
// What the result screens tell of the run that just ended: its kills (the progress bar's
// count), the coins picked up (the play screen's ingameCoin), its length (from the analytics
// manager's start of the run, as "EndGame" measures it) and the largest squad it held,
// continues included.
//
// SCR_SquadWatch rides on the play screen and notes the squad's size every frame of play; a
// new run (the game flow's run count moves on) starts it again from the leader alone.
// SCR_RunSummary sits on a result panel and fills its labels each time the panel opens, after
// the screen has declared the victory or the defeat; it calls nothing of the game and changes
// no state.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng::ui {
class Text;
}
class SCR_ProgressBar;

class SCR_SquadWatch : public eng::Component {
  public:
    int largestSquad = 0;  // the most survivors the squad held in this run

    void Update();

  private:
    int64_t run_ = -1;
};

class SCR_RunSummary : public eng::Component {
  public:
    eng::Ref<eng::ui::Text> killsText;
    eng::Ref<eng::ui::Text> coinsText;
    eng::Ref<eng::ui::Text> timeText;
    eng::Ref<eng::ui::Text> squadText;
    eng::Ref<SCR_ProgressBar> progressBar;
    eng::Ref<SCR_SquadWatch> squadWatch;

    void OnEnable();

    // A run's length as minutes and seconds, "0:07", "2:05", "61:40"; negative as "0:00".
    static std::string FormatTime(double seconds);
};
