#include "game/weapons/weapon.h"

#include <cmath>

#include "engine/time/time.h"
#include "game/core/tavrin_help.h"

using TavrinHelp::Helper;

float SCR_Weapon::OwnerFacing() const {
    const eng::GameObject* o = owner.Get();
    return o && o->GetTransform().LocalScale().x < 0 ? -1.0f : 1.0f;
}

void SCR_Weapon::UpdateAngle(float target, float speedRotation) {
    eng::Transform& t = GetTransform();
    float a = Helper::NormalizeAngle(t.LocalEulerAngles().z);
    // The ground angle in the owner's frame (mirrored while it faces left).
    target = Helper::NormalizeAngle(OwnerFacing() < 0 ? 180 - target : target);
    if (a == target) return;

    const float step = eng::Time::DeltaTime() *
                       (std::fabs(std::sin(a * TavrinHelp::DEG_TO_RAD)) + 0.7f) * speedRotation;
    // The short way round; exactly opposite turns the direct way.
    if (target > a)
        a += target - a > 180 ? -step : step;
    else
        a += a - target > 180 ? step : -step;
    float result = std::fabs(target - a) <= step ? target : a;

    // Pointing behind the owner: the owner turns round, and the weapon keeps its ground aim in
    // the owner's new frame (180 - angle, whichever way the owner faced).
    if (result > 90 && result < 270) {
        if (eng::GameObject* o = owner.Get()) {
            eng::Transform& ot = o->GetTransform();
            eng::Vec3 scale = ot.LocalScale();
            scale.x = -scale.x;
            ot.SetLocalScale(scale);
            result = Helper::NormalizeAngle(180 - result);
        }
    }
    t.SetLocalEulerAngles({0, 0, result});
}
