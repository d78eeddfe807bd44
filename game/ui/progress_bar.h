#pragma once
// The level's progress bar on the play screen: kills counted against the level's target, shown
// as a filling bar and a "kills/target" label. The kill that fills it wins the level at once:
// the game turns to VICTORY, the level number and the difficulty row move on and are stored,
// and a second later the victory screen is shown.
//
// The enemy spawner arms it with Spawn(target) at the start of every run and reports each kill
// with Pass(1). The count stays within 0..target; the win fires once per Spawn, and never for a
// target of 0. The shown fill eases towards the count every frame (scaled time, so a pause
// stops it) and never overshoots.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/core/action.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

class SCR_ProgressBar : public eng::Component {
  public:
    static constexpr float FINISH_DELAY = 1.0f;  // from the filling kill to the victory screen

    eng::Ref<eng::ui::Image> UI_contentBar;  // its fill amount is the shown progress
    eng::Ref<eng::ui::Text> presentTarget;
    float speed = 10;
    float minUnit = 0.1f;
    float currentNumber = 0;
    int maxNumber = 0;
    SCR_Action<> finishCallBack;  // called one second after the bar fills
    float target = 0;             // fill the bar moves towards
    bool wasCallBack = false;

    void Start();
    void Update();

    // A new count from 0 of `max`, shown empty at once.
    void Spawn(int max);
    // Adds kills; the one that reaches the target wins the level.
    void Pass(float number);
    // Sets the count without touching the label or the win.
    void SetCurrent(float value);
    void _CallBackFinish();
    void UpdateText();
};
