#include "game/world/pooled_effect.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/world/auto_fade.h"

void SCR_PooledEffect::Awake() {
    // The template's own look, before anything has played on it.
    const eng::Transform& t = GetTransform();
    angles_ = t.LocalEulerAngles();
    scale_ = t.LocalScale();
    if (const auto* renderer = GetComponent<eng::SpriteRenderer>()) {
        sprite_ = renderer->GetSprite();
        color_ = renderer->GetColor();
    }
    if (const auto* fade = GetComponent<SCR_AutoFade>()) fadeOn_ = fade->Enabled();
}

void SCR_PooledEffect::OnEnable() {
    // A release still pending belongs to the last life.
    CancelInvoke(&SCR_PooledEffect::SwitchOff);
    if (!used_) {
        used_ = true;
        return;
    }
    eng::GameObject* self = GetGameObject();
    eng::Tween::Stop(self);
    eng::Transform& t = GetTransform();
    t.SetLocalEulerAngles(angles_);
    t.SetLocalScale(scale_);
    if (auto* fade = GetComponent<SCR_AutoFade>()) {
        fade->Reset();
        fade->SetEnabled(fadeOn_);
    }
    if (auto* renderer = GetComponent<eng::SpriteRenderer>()) {
        renderer->SetSprite(sprite_);
        renderer->SetColor(color_);
    }
    if (auto* body = GetComponent<eng::Rigidbody>()) body->velocity = eng::Vec3(0);
}

void SCR_PooledEffect::Release() {
    if (IsInvoking(&SCR_PooledEffect::SwitchOff)) return;
    releasedIn_ = eng::Time::FrameCount();
    Invoke(&SCR_PooledEffect::SwitchOff, 0);
}

void SCR_PooledEffect::SwitchOff() {
    // Called from the Update phase, a call without delay runs later in the same frame, before
    // the drawing; called again from there, it waits for the next frame.
    if (eng::Time::FrameCount() == releasedIn_) {
        Invoke(&SCR_PooledEffect::SwitchOff, 0);
        return;
    }
    GetGameObject()->SetActive(false);
}
