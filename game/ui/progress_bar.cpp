/*
 * Keeps the count apart from the fill on screen: Pass moves the count and target at once, while
 * Update brings the image after them. The pass that fills the bar sets the win latch, turns the
 * game to VICTORY, stores the next level and schedules _CallBackFinish, which raises the callback
 * that Start tied to the victory screen.
 */
#include "game/ui/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/time/time.h"
#include "engine/ui/widgets.h"
#include "game/core/gameplay.h"
#include "game/data/difficult_manager.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_director.h"

namespace {

// A whole count without a decimal point, a fraction as it is.
std::string FormatCount(float value) {
    // Default stream formatting gives "3" for 3.0 and "2.5" for 2.5, where std::to_string would
    // print six decimals.
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void SCR_ProgressBar::Start() {
    finishCallBack.Add(this, [] { SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState()); });
}

void SCR_ProgressBar::Spawn(int max) {
    currentNumber = 0;
    maxNumber = max;
    target = 0;
    // Zeroed directly, or Update would ease the old run's fill down.
    if (eng::ui::Image* bar = UI_contentBar.Get()) bar->fillAmount = 0;
    wasCallBack = false;
    UpdateText();
}

void SCR_ProgressBar::SetCurrent(float value) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With maxNumber 20, a value of 5 gives a target of 0.25.
    currentNumber = std::clamp(value, 0.0f, static_cast<float>(std::max(maxNumber, 0)));
    target = maxNumber > 0 ? currentNumber / static_cast<float>(maxNumber) : 0;
}

void SCR_ProgressBar::Pass(float number) {
    SetCurrent(currentNumber + number);
    UpdateText();
    // Exact float comparison works here because the clamp returns this very value once the count
    // reaches or passes the target.
    if (wasCallBack || maxNumber < 1 || currentNumber != static_cast<float>(maxNumber)) return;
    wasCallBack = true;
    SCR_Gameplay::State = GameState::VICTORY;
    Invoke(&SCR_ProgressBar::_CallBackFinish, FINISH_DELAY);
    if (const auto levels = SCR_Modules::GetModule<SCR_LevelManager>()) {
        // A level read from a damaged store may stand at the int range's end; it stays there.
        const int level = levels->Level();
        levels->SetLevel(level < std::numeric_limits<int>::max() ? level + 1 : level);
        levels->Save();
    }
    if (const auto difficulty = SCR_Modules::GetModule<SCR_DifficultManager>())
        difficulty->ChangeDifficult(1);
}

void SCR_ProgressBar::_CallBackFinish() {
    ActionExt::Raise(finishCallBack);
}

void SCR_ProgressBar::UpdateText() {
    if (eng::ui::Text* label = presentTarget.Get())
        label->text = FormatCount(currentNumber) + "/" + std::to_string(maxNumber);
}

void SCR_ProgressBar::Update() {
    eng::ui::Image* bar = UI_contentBar.Get();
    if (!bar) return;
    float f = bar->fillAmount;
    const float t = target;
    // With speed 10 and a 0.02 s frame, a gap of 0.5 closes by 0.1 * 0.2 = 0.02. Below minUnit the
    // step shrinks with the gap, so the bar slows as it arrives.
    const float step = std::min(minUnit, std::fabs(t - f)) * (eng::Time::DeltaTime() * speed);
    if (t > f)
        f = std::min(f + step, t);
    else if (t < f)
        f = std::max(f - step, t);
    bar->fillAmount = f;
}
