/*
 * Carries the game into and out of its menu condition. OnEnable brings the game flow, camera,
 * music, panels, leader and coin label in line, so whatever the last run left behind is replaced.
 * Leaving takes two steps: Hide starts the animation and closes the panels, and _Hide does the
 * base hide later. Linked objects are looked up at each use, and a missing one drops just its own
 * step.
 */
#include "game/ui/game_menu.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/squad/player.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_setting.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "game/world/camera_controller.h"

void SCR_GameMenu::Awake() {
    if (SCR_CharacterShop* shop = characterShop.Get())
        shop->GetTransform().SetPosition(PLAYER_MENU_POSITION);
}

void SCR_GameMenu::OnEnable() {
    if (SCR_Gameplay* flow = SCR_Gameplay::instance.Get()) flow->Menu();
    if (SCR_CameraController* zoom = cameraController.Get()) zoom->ZoomIn();
    SCR_SoundManager::Stop();
    SCR_SoundManager::PlayMusic(Music::MAIN_MENU);
    HideSettings();
    if (SCR_CharacterShop* shop = characterShop.Get()) shop->Off();
    if (SCR_Player* leader = SCR_Player::Instance()) {
        leader->GetTransform().SetPosition(PLAYER_MENU_POSITION);
        if (eng::GameObject* gun = leader->gun.Get()) gun->SetActive(false);
    }
    UpdateCoinText();
}

// Does not call the base Hide, because deactivating the menu here would cut the leave animation
// short.
void SCR_GameMenu::Hide() {
    if (auto* animator = GetComponent<eng::Animator>()) animator->SetTrigger("Leave");
    if (SCR_CameraController* zoom = cameraController.Get()) zoom->ZoomOut();
    HideSettings();
    if (SCR_CharacterShop* shop = characterShop.Get()) shop->Off();
}

void SCR_GameMenu::_Hide() {
    SCR_BaseState::Hide();
}

void SCR_GameMenu::GamePlay() {
    // Once a run is being played, a further press is ignored and asks for no second change of
    // state.
    if (SCR_Gameplay::State == GameState::PLAYING) return;
    HideSettings();
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
}

void SCR_GameMenu::GoSetting() {
    if (SCR_GameSetting* setting = settingState.Get()) setting->Show();
}

void SCR_GameMenu::GoCharacterShop() {
    SCR_CharacterShop* shop = characterShop.Get();
    if (!shop) return;
    if (shop->IsOn)
        shop->Off();
    else
        shop->On();
}

void SCR_GameMenu::UpdateCoinText() {
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    if (eng::ui::Text* text = coinText.Get())
        text->text = std::to_string(inventory ? inventory->currentCoins : 0);
}

void SCR_GameMenu::HidePanel() {
    // Switches off the button component alone; the panel object itself stays active.
    if (eng::GameObject* p = panel.Get())
        if (auto* button = p->GetComponent<eng::ui::Button>()) button->SetEnabled(false);
}

void SCR_GameMenu::Back() {
    SCR_GameSetting* setting = settingState.Get();
    SCR_CharacterShop* shop = characterShop.Get();
    // One press closes one layer: with settings and shop both open, the first closes settings, the
    // second the shop, and the third quits.
    if (setting && setting->IsShow())
        setting->Hide();
    else if (shop && shop->IsOn)
        shop->Off();
    else
        eng::Application::Quit();
}

void SCR_GameMenu::HideSettings() {
    if (SCR_GameSetting* setting = settingState.Get())
        if (setting->IsShow()) setting->Hide();
}
