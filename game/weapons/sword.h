#pragma once
// A melee weapon: it slashes without pause and kills any enemy its blade's 2D trigger touches,
// whether or not it is in use. It does not turn towards targets.
#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "game/weapons/weapon.h"

namespace eng {
class Collider2D;
}

class SCR_Sword : public SCR_Weapon {
  public:
    eng::Ref<eng::Animator> animator;

    void Start();
    void OnTriggerEnter2D(eng::Collider2D& other);

  private:
    static constexpr const char* SLASH_ANIM = "Slash";
};
