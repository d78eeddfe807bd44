#pragma once
// The play screen (head-up display): level label and coin counter. Shown from the menu it
// starts a new run and fades in after half a second; shown again after a continue it starts
// nothing. The counter climbs one coin a frame towards the inventory's total.
#include <memory>

#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "ui/base_state.h"

class SCR_Inventory;

class SCR_UIPlay : public SCR_BaseState {
  public:
    eng::Ref<eng::ui::Text> levelDisplay;
    eng::Ref<eng::ui::Text> coinText;
    eng::Ref<eng::ui::CanvasGroup> canvasGroup;  // looked up on the screen's object per run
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
};
