/*
 * Keeps a bar on the canvas over a moving object in the world. Awake finds the fill and the
 * rectangle, Start moves the bar under the play screen, and LateUpdate places it again each frame.
 * Whoever creates the bar must give it a target, and its owner pushes the health share in.
 */
#include "game/enemies/health_bar.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/core/camera.h"
#include "game/core/gameplay.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

void SCR_HealthBar::Awake() {
    if (eng::GameObject* fill = GetGameObject()->Find("Foreground"))
        foreground = fill->GetComponent<eng::ui::Image>();
    rct = GetComponent<eng::ui::RectTransform>();
}

void SCR_HealthBar::Start() {
    if (SCR_UIPlay* play = SCR_UIDirector::PlayState()) {
        GetGameObject()->SetParent(play->GetGameObject(), false);
        // First under the play screen, so its labels and buttons draw over a bar that passes
        // beneath them.
        GetGameObject()->SetAsFirstSibling();
    }
    SetHealthPercentage(1);
    UpdatePosition();
}

void SCR_HealthBar::LateUpdate() {
    UpdatePosition();
}

void SCR_HealthBar::SetHealthPercentage(float healthPercentage) {
    if (foreground) foreground->fillAmount = healthPercentage;
}

void SCR_HealthBar::Activate() {
    SetHealthPercentage(1);
    UpdatePosition();
    GetGameObject()->SetActive(true);
}

void SCR_HealthBar::Deactivate() {
    GetGameObject()->SetActive(false);
}

void SCR_HealthBar::UpdatePosition() {
    // With the target, the camera or the rectangle gone, the bar stays where it was; the size
    // checks also prevent a division by zero.
    const eng::GameObject* followed = target.Get();
    const SCR_Camera* camera = SCR_Camera::Main();
    if (!rct || !followed || !camera || SCR_Gameplay::SCREEN_WIDTH <= 0 ||
        SCR_Gameplay::SCREEN_HEIGHT <= 0)
        return;
    const eng::Vec3 t = followed->GetTransform().Position();
    const eng::Vec3 c = camera->GetTransform().Position();
    // World x and z become canvas x and y. On a canvas 1080 wide showing 18 units, a target 3
    // units right of the camera lands at 180.
    rct->anchoredPosition = {
        (t.x - c.x) * SCR_Gameplay::CANVAS_WIDTH / SCR_Gameplay::SCREEN_WIDTH,
        (t.z - c.z) * SCR_Gameplay::CANVAS_HEIGHT / SCR_Gameplay::SCREEN_HEIGHT + OFFSET_Y};
}
