#include "game/ui/ui_play.h"

#include <charconv>
#include <string>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/ui/game_pause.h"
#include "game/ui/ui_director.h"

namespace {

// The counter's shown number; text that is not a number counts as 0.
int ParseShown(const std::string& text) {
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

}  // namespace

int SCR_UIPlay::targetCoin() const {
    return inventory ? inventory->currentCoins : 0;
}

void SCR_UIPlay::Awake() {
    inventory = SCR_Modules::GetModule<SCR_Inventory>();
}

void SCR_UIPlay::Show() {
    SCR_BaseState::Show();
    // Shown again after a continue: the run goes on with its label, counter and coins.
    if (SCR_Gameplay::State != GameState::WELCOME) return;
    if (eng::ui::Text* label = levelDisplay.Get()) {
        const auto levels = SCR_Modules::GetModule<SCR_LevelManager>();
        label->text = "Level " + std::to_string(levels ? levels->Level() : 1);
    }
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Play();
    canvasGroup = GetComponent<eng::ui::CanvasGroup>();
    if (eng::ui::Text* coins = coinText.Get()) coins->text = std::to_string(targetCoin());
    ingameCoin = 0;
    UpdateAlpha(0);
    eng::Tween::Value(GetGameObject(), 0, 1, this, &SCR_UIPlay::UpdateAlpha)
        .Duration(0.3f)
        .Delay(0.5f)
        .Ease(eng::EaseType::InOutSine);
}

void SCR_UIPlay::Update() {
    if (!eng::Input::Focused()) OpenPause();
    OfferPause();
    eng::ui::Text* coins = coinText.Get();
    if (!coins) return;
    const int shown = ParseShown(coins->text);
    // Counts up a coin a frame and never down.
    if (shown < targetCoin()) coins->text = std::to_string(shown + 1);
}

void SCR_UIPlay::UpdateAlpha(float alpha) {
    if (eng::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

void SCR_UIPlay::AddCoin(int value) {
    ingameCoin += value;
    if (inventory) inventory->ChangeCoin(value);
}

void SCR_UIPlay::Pause() {
    eng::Time::SetTimeScale(0);
}

void SCR_UIPlay::Resume() {
    eng::Time::SetTimeScale(1);
}

bool SCR_UIPlay::CanPause() const {
    return SCR_Gameplay::State == GameState::PLAYING && IsShow() && SCR_UIDirector::Instance() &&
           SCR_UIDirector::Instance()->currentStates.Get() == this;
}

bool SCR_UIPlay::IsPaused() const {
    const SCR_GamePause* panel = pausePanel.Get();
    return panel && panel->IsShow();
}

void SCR_UIPlay::OpenPause() {
    SCR_GamePause* panel = pausePanel.Get();
    if (!panel || panel->IsShow() || !CanPause()) return;
    panel->Show();
    OfferPause();
}

void SCR_UIPlay::Back() {
    if (IsPaused())
        pausePanel->Resume();
    else
        OpenPause();
    OfferPause();
}

void SCR_UIPlay::OfferPause() {
    // The button goes once the run is won or lost, and while the panel covers it.
    if (eng::GameObject* button = pauseButton.Get()) button->SetActive(CanPause() && !IsPaused());
}
