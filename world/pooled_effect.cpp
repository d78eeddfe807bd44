/*
 * Records the object's look on waking and restores it on every enable after the first, so traces
 * of an earlier use don't carry over.
 */
#include "world/pooled_effect.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "world/auto_fade.h"

void SCR_PooledEffect::Awake() {
    // The template's own look, before anything has played on it.
    const eng::Transform& t = GetTransform();
    angles_ = t.LocalEulerAngles();
    scale_ = t.LocalScale();
    if (const auto* renderer = GetComponent<eng::SpriteRenderer>()) {
        sprite_ = renderer->sprite;
        color_ = renderer->color;
    }
    if (const auto* fade = GetComponent<SCR_AutoFade>()) fadeOn_ = fade->Enabled();
}

void SCR_PooledEffect::OnEnable() {
    // The first enable has nothing to undo.
    if (!used_) {
        used_ = true;
        return;
    }
    eng::GameObject* self = GetGameObject();
    // Tweens stop first, or an unfinished fade would overwrite the alpha restored below.
    eng::Tween::Stop(self);
    eng::Transform& t = GetTransform();
    t.SetLocalEulerAngles(angles_);
    t.SetLocalScale(scale_);
    if (auto* fade = GetComponent<SCR_AutoFade>()) {
        fade->Reset();
        // A finished fade has disabled itself, and Reset doesn't enable it.
        fade->SetEnabled(fadeOn_);
    }
    if (auto* renderer = GetComponent<eng::SpriteRenderer>()) {
        renderer->sprite = sprite_;
        // Written after the fade's Reset, which forces alpha to 1, so that the recorded alpha
        // wins.
        renderer->color = color_;
    }
    if (auto* body = GetComponent<eng::Rigidbody>()) body->velocity = eng::Vec3(0);
}
