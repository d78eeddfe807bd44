#pragma once
// Coins on the field and their pickup.
//
// SCR_Coin: anything tagged "Player" that touches the coin collects it, in any game state: its
// value goes to the run's coins and the stored balance at once, the coin goes back to the pool
// and a pooled collect effect plays where it lay.
//
// SCR_CoinSpawner (one per scene): while PLAYING it drops a timed coin 3 units beyond the
// screen's edge, roughly ahead of the squad, every `inverval` seconds of the game clock; dying
// enemies ask it for kill coins at their spot. Every coin stands at the depth rule's height.
//
// SMB_CollectCoinEffect: on the collect effect's animation state; leaving that state switches
// the effect off, back into the pool.
#include "engine/anim/controller.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "game/core/singleton.h"

namespace eng {
class Collider;
}

class SCR_Coin : public eng::Component {
  public:
    const eng::Prefab* PFB_COLLECT_COIN_EFFECT = nullptr;
    int value = 1;  // coins granted; a kill coin is set to 10

    // The value the coin's template gave it, which a timed drop puts back.
    int TemplateValue() const { return templateValue_; }

    void ReceiveCoin();

    void Awake();
    void OnTriggerEnter(eng::Collider& other);

  private:
    int templateValue_ = 1;
};

class SCR_CoinSpawner : public SCR_Singleton<SCR_CoinSpawner> {
  public:
    static constexpr int KILL_COIN_VALUE = 10;
    static constexpr float SPAWN_MARGIN = 3.0f;  // beyond the screen's edge

    const eng::Prefab* coinTemplate = nullptr;
    float inverval = 3;     // seconds between timed coins
    float wrongNumber = 0;  // largest deviation from the leader's heading, degrees
    float nextTime = 0;     // game clock of the next timed coin

    // A timed coin ahead of the squad, worth its template's value.
    void SpawnCoin();
    // A coin at a ground position, for the caller to value; none without a coin template.
    SCR_Coin* SpawnCoin(eng::Vec3 position);

    void Update();
};

class SMB_CollectCoinEffect : public eng::StateBehaviour {
  public:
    void OnStateExit(eng::Animator& animator) override;
};
