#pragma once
// The weapons' templates and designer values: the gun every survivor carries (with its fly-in
// and recoil), the bullet and the blood a hit leaves. Templates are long-lived values (the pool
// keys on their address), built on first use.
#include "engine/core/prefab.h"

namespace eng {
class GameObject;
}
class SCR_Player;

namespace game {

// The physics layer of bullets: bullets never test bullets.
inline constexpr int kBulletLayer = 10;  // apart from the enemies (scene/enemy_templates.h)

const eng::Prefab& BulletTemplate();
const eng::Prefab& BulletHitTemplate();

// Gives a survivor under construction its gun, held at the figure's hands, and links it.
void AddGun(eng::GameObject& survivor, SCR_Player& player);

}  // namespace game
