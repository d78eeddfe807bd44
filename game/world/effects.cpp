/*
 * Times the fade-out and end of sprites, hides objects on a shared reset event, and gives blood a
 * random look. The fade counts up to its delay, tweens alpha from 1 to 0, then disables itself and
 * destroys or deactivates its object, or deactivates the parent. Blood that is reused picks a new
 * sprite, then rewinds that fade and enables it again.
 */
#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/game_event.h"
#include "game/world/auto_fade.h"
#include "game/world/blood.h"

// ---- SCR_AutoFade ------------------------------------------------------------------------------

void SCR_AutoFade::Awake() {
    spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

// Leaves the enabled flag alone: after a completed fade the caller must also enable the component,
// or Update never counts again.
void SCR_AutoFade::Reset() {
    time = 0;
    fading = false;
    UpdateAlpha(1);
}

void SCR_AutoFade::Update() {
    if (fading) return;
    time += eng::Time::DeltaTime();
    if (time >= delay) {
        Fade();
        // Keeps later frames from starting a second tween while the first still runs.
        fading = true;
    }
}

void SCR_AutoFade::Fade() {
    eng::Tween::Value(GetGameObject(), 1, 0, this, &SCR_AutoFade::UpdateAlpha)
        .Duration(FADE_DURATION)
        .OnComplete(this, &SCR_AutoFade::Complete);
}

void SCR_AutoFade::UpdateAlpha(float alpha) {
    if (eng::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetAlpha(alpha);
}

void SCR_AutoFade::Complete() {
    SetEnabled(false);
    eng::GameObject* self = GetGameObject();
    switch (completeAction) {
        case AutoFadeCompleteAction::DESTROY:
            eng::Destroy(self);
            break;
        case AutoFadeCompleteAction::DEACTIVATE:
            self->SetActive(false);
            break;
        case AutoFadeCompleteAction::DEACTIVATE_PARENT:
            // Switches off the whole object when the fade sits on a visual child; without a parent
            // nothing is switched off.
            if (eng::GameObject* parent = self->Parent()) parent->SetActive(false);
            break;
    }
}

// ---- SCR_DisableMeResetAP ----------------------------------------------------------------------

void SCR_DisableMeResetAP::Awake() {
    // Registered under `this`, the key OnDestroy removes it by; left behind, the lambda would hold
    // a dangling pointer.
    SCR_GameEvent::ResetAP.Add(this, [this] { Disable(); });
}

void SCR_DisableMeResetAP::OnDestroy() {
    SCR_GameEvent::ResetAP.Remove(this);
}

void SCR_DisableMeResetAP::Disable() {
    GetGameObject()->SetActive(false);
}

// ---- SCR_Blood ---------------------------------------------------------------------------------

void SCR_Blood::Start() {
    started_ = true;
    TakeLook();
}

void SCR_Blood::OnEnable() {
    // The first activation is followed by Start, which takes the first look.
    if (!started_ || !renewOnReuse) return;
    TakeLook();
    if (auto* fade = GetComponent<SCR_AutoFade>()) {
        fade->Reset();
        fade->SetEnabled(true);
    }
}

void SCR_Blood::TakeLook() {
    auto* renderer = GetComponent<eng::SpriteRenderer>();
    if (renderer && !sprites.empty()) {
        // The upper bound is exclusive: three sprites give 0, 1 or 2.
        const int pick = eng::Random::Range(0, static_cast<int>(sprites.size()));
        renderer->SetSprite(sprites[static_cast<size_t>(pick)]);
    }
    eng::Tween::ScaleFrom(GetGameObject(), eng::Vec3(0))
        .Duration(POP_DURATION)
        .Ease(eng::EaseType::InSine);
}
