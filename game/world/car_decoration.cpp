#include "game/world/car_decoration.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

void SCR_CarDecoration::Awake() {
    originPosition = GetTransform().Position();
    animator = GetComponent<eng::Animator>();
}

void SCR_CarDecoration::Reset() {
    // A flight still under way must not carry it off its spot again.
    eng::Tween::Stop(GetGameObject());
    GetTransform().SetPosition(originPosition);
}

void SCR_CarDecoration::Play() {
    Reset();
    if (eng::Animator* a = animator.Get()) a->SetTrigger(ANIMATION_PLAY);
    Invoke(&SCR_CarDecoration::SetZWhenFly, LIFT_DELAY);
}

void SCR_CarDecoration::SetZWhenFly() {
    eng::Vec3 p = GetTransform().LocalPosition();
    p.y += LIFT_HEIGHT;
    GetTransform().SetLocalPosition(p);
}

void SCR_CarDecoration::TriggerFly() {
    eng::Tween::MoveBy(GetGameObject(), {5, -3, 0})
        .Duration(0.35f)
        .Ease(eng::EaseType::Linear)
        .OnComplete(this, &SCR_CarDecoration::TriggerFly2);
}

void SCR_CarDecoration::TriggerFly2() {
    eng::Tween::MoveBy(GetGameObject(), {-30, 18, 0})
        .Duration(1.25f)
        .Ease(eng::EaseType::InQuad)
        .OnComplete(this, &SCR_CarDecoration::TriggerFly3);
}

void SCR_CarDecoration::TriggerFly3() {
    GetGameObject()->SetActive(false);
}
