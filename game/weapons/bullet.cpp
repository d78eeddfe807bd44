#include "game/weapons/bullet.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene_render/effects.h"
#include "engine/time/time.h"
#include "game/core/define.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/core/tavrin_help.h"
#include "game/world/auto_layer.h"

void SCR_Bullet::SetPosition(eng::Vec3 position) {
    GetTransform().SetPosition(position);
    // A reused bullet must not streak from where it last flew.
    if (auto* trail = GetComponent<eng::TrailEffect>()) trail->Clear();
}

void SCR_Bullet::SetTarget(float angle) {
    const float r = angle * TavrinHelp::DEG_TO_RAD;
    speed = eng::Vec3(std::cos(r), 0, std::sin(r)) * SPEED;
    // Lies flat with its +x against the flight.
    GetTransform().SetLocalEulerAngles({90, 0, angle + 180});
}

void SCR_Bullet::Update() {
    eng::Transform& t = GetGameObject()->GetTransform();
    eng::Vec3 p = t.Position() + speed * eng::Time::DeltaTime();
    p.y = SCR_AutoLayer::GetYFromZ(p.z);
    t.SetPosition(p);
    if (SCR_Gameplay::IsBeyondScreen(p)) GetGameObject()->SetActive(false);
}

void SCR_Bullet::OnTriggerEnter(eng::Collider& other) {
    if (!other.GetGameObject()->CompareTag(Define::ENEMY_TAG)) return;
    GetGameObject()->SetActive(false);
    if (!PFB_BLOOD_EFFECT) return;
    eng::GameObject* effect = SCR_Pool::GetFreeObject(*PFB_BLOOD_EFFECT);
    effect->GetTransform().SetPosition(GetTransform().Position());
    if (speed.x < 0) effect->GetTransform().SetLocalScale({-1, 1, 1});
}
