#pragma once
// The main menu: title, coin label, shop and settings buttons. Showing it resets the run (the
// game flow's Menu), zooms the camera in and closes the shop; its Hide plays the leave
// animation (trigger "Leave", whose end calls _Hide), zooms out and closes the shop.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/widgets.h"
#include "game/ui/base_state.h"

class SCR_GameSetting;
class SCR_CharacterShop;
class SCR_CameraController;

class SCR_GameMenu : public SCR_BaseState {
  public:
    // Where the shop's row and the leader stand while the menu shows (x right, z up the screen).
    static constexpr eng::Vec3 PLAYER_MENU_POSITION{0, 0, -2.25f};

    eng::Ref<SCR_GameSetting> settingState;
    eng::Ref<SCR_CharacterShop> characterShop;
    eng::Ref<SCR_CameraController> cameraController;
    eng::Ref<eng::ui::Text> coinText;
    eng::Ref<eng::GameObject> panel;  // carries a button that HidePanel switches off

    void Awake();
    void OnEnable();

    void Hide() override;
    // The base Hide: deactivates the menu (the end of the leave animation).
    void _Hide();
    void GamePlay();
    void StartGameFromMainMenu() { GamePlay(); }
    void GoSetting();
    void GoCharacterShop();
    void UpdateCoinText();
    void HidePanel();
    // The back key: closes the settings panel, else the shop, else the program where it can
    // close itself.
    void Back();

  private:
    void HideSettings();
};
