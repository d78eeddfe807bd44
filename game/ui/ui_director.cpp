#include "game/ui/ui_director.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/statics/statics.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/enemies/enemy_spawner.h"
#include "game/services/ads_event.h"
#include "game/services/ads_manager.h"
#include "game/squad/hand.h"
#include "game/ui/game_menu.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_play.h"

namespace {

void Deactivate(SCR_BaseState* screen) {
    if (screen) screen->GetGameObject()->SetActive(false);
}

}  // namespace

SCR_GameMenu* SCR_UIDirector::MenuState() {
    const SCR_UIDirector* d = Instance();
    return d ? d->menu.Get() : nullptr;
}

SCR_UIPlay* SCR_UIDirector::PlayState() {
    const SCR_UIDirector* d = Instance();
    return d ? d->play.Get() : nullptr;
}

SCR_GameVictory* SCR_UIDirector::VictoryState() {
    const SCR_UIDirector* d = Instance();
    return d ? d->victory.Get() : nullptr;
}

SCR_GameOver* SCR_UIDirector::GameOverState() {
    const SCR_UIDirector* d = Instance();
    return d ? d->gameOver.Get() : nullptr;
}

void SCR_UIDirector::Start() {
    Deactivate(victory.Get());
    Deactivate(gameOver.Get());
    Deactivate(menu.Get());
    Deactivate(play.Get());
    currentStates = nullptr;
    ChangeState(MenuState());
    // From here on the advertising notifications keep both rewarded buttons in step with
    // the rewarded advertisement's readiness.
    if (SCR_AdsManager::CanShowRewarded())
        EnableRewardedButtons();
    else
        DisableRewardedButtons();
}

void SCR_UIDirector::OnEnable() {
    AdsEvent::REWARDED_LOADED.Add(this, [this] { EnableRewardedButtons(); });
    AdsEvent::REWARDED_START_TO_SHOW.Add(this, [this] { DisableRewardedButtons(); });
}

void SCR_UIDirector::OnDisable() {
    AdsEvent::REWARDED_LOADED.Remove(this);
    AdsEvent::REWARDED_START_TO_SHOW.Remove(this);
}

void SCR_UIDirector::Update() {
    if (eng::Input::KeyDown(eng::Key::Escape)) Back();
}

void SCR_UIDirector::Back() {
    SCR_BaseState* current = currentStates.Get();
    if (!current) return;
    if (current == play.Get())
        play->Back();
    else if (current == menu.Get())
        menu->Back();
}

void SCR_UIDirector::ChangeState(SCR_BaseState* state) {
    SCR_UIDirector* d = Instance();
    if (!d || !state) return;
    SCR_BaseState* current = d->currentStates.Get();
    if (current && state == d->menu.Get() && current != state) {
        // Every run starts from a freshly loaded scene.
        SCR_Pool::Flush();
        SCR_EnemySpawner::Enemies.clear();
        eng::World& world = d->GetGameObject()->GetWorld();
        world.LoadScene(world.ActiveScene());
        return;
    }
    if (current) current->Hide();
    d->currentStates = state;
    state->Show();
    if (state == d->play.Get())
        if (SCR_Hand* hand = SCR_Hand::instance.Get()) hand->Hide();
}

void SCR_UIDirector::Victory() {
    if (SCR_Gameplay::State != GameState::VICTORY)
        Invoke(&SCR_UIDirector::ShowVictory, delayToResult);
}

void SCR_UIDirector::ShowVictory() {
    if (SCR_Gameplay::State == GameState::VICTORY) ChangeState(victory.Get());
}

void SCR_UIDirector::GameOver() {
    if (SCR_Gameplay::State == GameState::PLAYING)
        Invoke(&SCR_UIDirector::ShowGameOver, delayToResult);
}

void SCR_UIDirector::ShowGameOver() {
    if (SCR_Gameplay::State == GameState::DEFEAT) ChangeState(gameOver.Get());
}

void SCR_UIDirector::Continue() {
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Continue();
    ChangeState(play.Get());
}

void SCR_UIDirector::EnableRewardedButtons() {
    if (eng::ui::Button* b = btnContinue.Get()) b->interactable = true;
    if (eng::ui::Button* b = btnClaim.Get()) b->interactable = true;
}

void SCR_UIDirector::DisableRewardedButtons() {
    if (eng::ui::Button* b = btnContinue.Get()) b->interactable = false;
    if (eng::ui::Button* b = btnClaim.Get()) b->interactable = false;
}

std::string SCR_UIDirector::CurrentScreenName() {
    const SCR_UIDirector* d = Instance();
    const SCR_BaseState* current = d ? d->currentStates.Get() : nullptr;
    return current ? current->GetGameObject()->Name() : std::string();
}

namespace {
const eng::StaticsOwner kStatics{
    SCR_Singleton<SCR_UIDirector>::InstanceStatic("SCR_Singleton<SCR_UIDirector>::instance_"),
};
}  // namespace
