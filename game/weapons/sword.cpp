#include "game/weapons/sword.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/define.h"
#include "game/enemies/enemy.h"

void SCR_Sword::Start() {
    animator = GetComponent<eng::Animator>();
    if (eng::Animator* a = animator.Get()) a->SetBool(SLASH_ANIM, true);
}

void SCR_Sword::OnTriggerEnter2D(eng::Collider2D& other) {
    eng::GameObject* hit = other.GetGameObject();
    if (!hit->CompareTag(Define::ENEMY_TAG)) return;
    // The tagged hit volume sits on the enemy's visual child; the enemy is it or a parent.
    if (SCR_Enemy* enemy = hit->GetComponentInParent<SCR_Enemy>()) enemy->Die();
}
