#include "game/weapons/gun.h"

#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/core/tavrin_help.h"
#include "game/squad/cartouch.h"
#include "game/squad/player.h"
#include "game/weapons/bullet.h"

using TavrinHelp::Helper;

bool SCR_Gun::CanShoot() const {
    return eng::Time::Now() >= nextFire;
}

void SCR_Gun::OnEnable() {
    if (!animator) animator = GetComponent<eng::Animator>();
    // Children wake after their parent, so they are still switched off here.
    if (!sprite) sprite = GetGameObject()->GetComponentInChildren<eng::SpriteRenderer>(true);
    // Parked far off the right of the screen until the fly-in brings it to its owner.
    if (eng::SpriteRenderer* s = sprite.Get())
        s->GetTransform().SetPosition({999, 0, SCR_Gameplay::CAM_Z()});
    UnUse();
    if (eng::Animator* a = animator.Get()) a->SetTrigger(ANIMATION_FLY_TO_PLAYER);
}

void SCR_Gun::AimAndFire() {
    if (!isUsing) return;
    const eng::GameObject* carrier = owner.Get();
    const SCR_Player* self = carrier ? carrier->GetComponent<SCR_Player>() : nullptr;
    if (self && self->isInvisible) return;
    SCR_Player* leader = SCR_Player::Instance();
    if (!leader) return;

    const eng::GameObject* enemy = leader->GetNearestEnemy(rangeAttack);
    isIdle = enemy == nullptr;
    if (!enemy) {
        UpdateAngle(OwnerFacing() < 0 ? 180 - idleRotation : idleRotation, speedRotation);
        leader->lookBySelf = true;
    } else {
        const float target = Helper::NormalizeAngle(
            Helper::AngleFromToBy0D(Helper::ToXZ(GetTransform().Position()),
                                    Helper::ToXZ(enemy->GetTransform().Position())));
        targetAngle = target;
        UpdateAngle(target, speedRotation);
        leader->lookBySelf = false;
    }
    if (CanShoot() && !isIdle) Fire();
}

void SCR_Gun::Fire() {
    if (!CanShoot() || !isUsing) return;
    if (bulletPfb) {
        if (auto* bullet = SCR_Pool::GetFreeObject(*bulletPfb)->GetComponent<SCR_Bullet>()) {
            const eng::GameObject* muzzle = shootPoint.Get();
            bullet->SetPosition(muzzle ? muzzle->GetTransform().Position()
                                       : GetTransform().Position());
            // Where the gun points after this frame's turn, which may still lag the target.
            const float a = GetTransform().LocalEulerAngles().z;
            bullet->SetTarget(OwnerFacing() < 0 ? 180 - a : a);
        }
    }
    nextFire = static_cast<float>(eng::Time::Now()) + cooldown;
    if (eng::Animator* anim = animator.Get()) anim->SetTrigger(ANIMATION_FIRE);

    // The casing flies out behind the facing of the survivor holding the gun.
    const SCR_Player* leader = SCR_Player::Instance();
    if (!leader || !leader->PFB_CARTOUCH) return;
    eng::GameObject* casing = SCR_Pool::GetFreeObject(*leader->PFB_CARTOUCH);
    casing->GetTransform().SetPosition(GetTransform().Position());
    if (auto* c = casing->GetComponent<SCR_Cartouch>()) {
        if (OwnerFacing() > 0)
            c->FlyLeft();
        else
            c->FlyRight();
    }
}
