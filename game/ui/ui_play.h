#pragma once
// The play screen (head-up display): level label, coin counter and pause button. Shown from
// the menu it starts a new run and fades in after half a second; shown again after a continue
// it starts nothing. The counter climbs one coin a frame towards the inventory's total.
//
// Pause is offered only while a run is being played on this screen: the pause button shows
// then, and the back key or a game that loses the player's attention (the window's focus, a
// hidden page) opens the pause panel, so coming back never finds a run that went on alone.
#include <memory>

#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "game/ui/base_state.h"

class SCR_Inventory;
class SCR_GamePause;

class SCR_UIPlay : public SCR_BaseState {
  public:
    eng::Ref<eng::ui::Text> levelDisplay;
    eng::Ref<eng::ui::Text> coinText;
    eng::Ref<eng::ui::CanvasGroup> canvasGroup;  // looked up on the screen's object per run
    eng::Ref<eng::GameObject> pauseButton;
    eng::Ref<SCR_GamePause> pausePanel;
    std::shared_ptr<SCR_Inventory> inventory;

    int ingameCoin = 0;  // coins picked up in this run
    int targetCoin() const;

    void Awake();
    void Update();

    void Show() override;
    void UpdateAlpha(float alpha);
    void AddCoin(int value);
    void Pause();
    void Resume();

    // Whether a run is being played on the shown play screen.
    bool CanPause() const;
    bool IsPaused() const;
    // Opens the pause panel when pause is offered and it is not open yet.
    void OpenPause();
    // The back key: opens the pause panel, or resumes from it.
    void Back();

  private:
    void OfferPause();
};
