#pragma once
// The enemy kinds that change the base zombie's steps:
//
//   SCR_ZombieIdle  the bomb zombie: stands, cannot be hurt and is never a gun target; it arms
//                   when the leader comes within 10 units, bursts 1 s later and, half a second
//                   after the burst, kills the squad members then within about 6.32 units.
//   SCR_ZombieRun   the dog zombie: chases with a health bar over it on the play screen, at its
//                   own speed whatever the difficulty's speed factor.
//   SCR_Duck        the duck: each time it comes within about 12.65 units of the leader it may
//                   take off (one chance in five) and rush at four times its speed.
//
// Distances are measured on the ground plane between the enemy and the leader.
#include "engine/core/handle.h"
#include "engine/core/prefab.h"
#include "game/enemies/enemy.h"

class SCR_HealthBar;

class SCR_ZombieIdle : public SCR_Enemy {
  public:
    static constexpr float SQR_CLOSE_RANGE = 100.0f;
    static constexpr float READY_TO_EXPLODE_DURATION = 1.0f;
    static constexpr float SQR_EXPLODE_RADIUS = 40.0f;
    static constexpr float KILL_PLAYER_DELAY = 0.5f;

    const eng::Prefab* PFB_BLOOD_EFFECT_CENTER = nullptr;  // the burst, pooled
    const eng::Prefab* PFB_BLOOD_EFFECT_STREAM = nullptr;  // its spray, pooled
    bool readyToExplode = false;

    void OnEnable();
    void ApplyProperties(const eng::JsonNode& data) override;
    void Update() override;
    void Reset() override;
    void Attack() override {}
    void Damage(int damage) override;
    void Die() override;
    bool IsTargetable() const override { return false; }

    // The blast: every squad member in play within the radius dies, in squad order.
    void KillPlayerInRange();
};

class SCR_ZombieRun : public SCR_Enemy {
  public:
    static constexpr float SQR_CLOSE_RANGE = 100.0f;

    const eng::Prefab* PFB_HEALTH_BAR = nullptr;
    // Read from the data; no behaviour uses them yet.
    float chargePrepareDistance = 0;
    float preparationTime = 0;
    float chargeDistance = 0;
    float chargeSpeed = 0;
    eng::Ref<SCR_HealthBar> scrHealthBar;

    void Awake() override;
    void OnEnable();
    void OnDisable();
    void ApplyProperties(const eng::JsonNode& data) override;
    void Update() override;
    void MoveForward(eng::Vec3 dir) override;
    void Damage(int damage) override;
    void TriggerCharge() {}
};

class SCR_Duck : public SCR_Enemy {
  public:
    static constexpr float SQR_CLOSE_RANGE = 160.0f;
    static constexpr float FLY_CHANCE = 0.2f;
    static constexpr float FLY_SPEED_MULTIPLIER = 4.0f;

    bool flyable = false;        // this visit to the near zone is a flight
    bool closeToPlayer = false;  // in the near zone

    void Reset() override;
    void Update() override;
    void SetFlyable();
};
