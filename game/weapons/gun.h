#pragma once
// The gun every survivor carries: it aims at the nearest targetable enemy within its range of
// the leader (every gun aims at the same enemy, each from its own position), and fires pooled
// bullets at its cadence with a recoil and a shell casing thrown out behind the facing.
//
// A gun is parked from its activation until its fly-in animation ("FlyToPlayer") calls Use at
// its end; in use it rests at `idleRotation` with no enemy in range, or aims and fires. A gun
// whose owner is out of play (a stray, a body) does nothing. Guns keep firing after the level
// is won, as long as they are in use and enemies are listed.
//
// The gun has no frame step of its own: the survivor carrying it runs AimAndFire inside its
// own step, right after it has faced its walking direction. A turn that swings the barrel
// behind the survivor turns the survivor round, so that turn is the last word on the facing
// and every bullet leaves along the barrel as the frame shows it, whatever order the survivors
// and their guns were made or switched on in.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/prefab.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/weapons/weapon.h"

class SCR_Gun : public SCR_Weapon {
  public:
    static constexpr const char* ANIMATION_FIRE = "Fire";
    static constexpr const char* ANIMATION_FLY_TO_PLAYER = "FlyToPlayer";

    float cooldown = 0.5f;  // seconds between two shots
    const eng::Prefab* bulletPfb = nullptr;
    eng::Ref<eng::GameObject> shootPoint;  // the muzzle
    float speedRotation = 360;             // degrees per second
    float idleRotation = 0;                // resting angle from the facing, degrees
    float targetAngle = 0;                 // the last ground angle aimed at
    bool isIdle = true;                    // the last search found nothing
    float nextFire = 0;                    // game clock of the earliest next shot
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::SpriteRenderer> sprite;

    bool CanShoot() const;
    // One shot if the gun is ready and in use.
    void Fire();
    // One frame of the gun: find the target around the leader, turn towards it (or rest), and
    // fire when the cadence allows. Run by the survivor carrying it.
    void AimAndFire();

    void OnEnable();
};
