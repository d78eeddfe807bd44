/*
 * Adds up frame time until the delay is reached, then tweens the sprite's alpha from 1 to 0 and
 * carries out the chosen action. The fading flag keeps later frames from starting a second tween.
 */
#include "world/auto_fade.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

void SCR_AutoFade::Awake() {
    spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

void SCR_AutoFade::Update() {
    if (fading) return;
    time += eng::Time::DeltaTime();
    if (time >= delay) {
        Fade();
        fading = true;
    }
}

// A running tween isn't stopped here and would go on lowering the alpha, so stop it first, as
// SCR_PooledEffect does.
void SCR_AutoFade::Reset() {
    time = 0;
    fading = false;
    UpdateAlpha(1);
}

void SCR_AutoFade::Fade() {
    eng::Tween::Value(GetGameObject(), 1, 0, this, &SCR_AutoFade::UpdateAlpha)
        .Duration(FADE_DURATION)
        .OnComplete(this, &SCR_AutoFade::Complete);
}

void SCR_AutoFade::UpdateAlpha(float alpha) {
    if (spriteRenderer) spriteRenderer->color.a = alpha;
}

void SCR_AutoFade::Complete() {
    // Without this, an object activated again would resume with the component enabled.
    SetEnabled(false);
    switch (completeAction) {
        case AutoFadeCompleteAction::DESTROY:
            eng::Destroy(GetGameObject());
            break;
        case AutoFadeCompleteAction::DEACTIVATE:
            GetGameObject()->SetActive(false);
            break;
        case AutoFadeCompleteAction::DEACTIVATE_PARENT:
            if (eng::GameObject* parent = GetGameObject()->Parent()) parent->SetActive(false);
            break;
    }
}
