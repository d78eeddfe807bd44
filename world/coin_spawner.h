#pragma once
// Coins on the field and the spawner that drops them. A dying enemy asks the spawner for a coin
// where it fell and makes it a kill coin worth 10.
#include "core/singleton.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

class SCR_Coin : public eng::Component {
  public:
    const eng::Prefab* PFB_COLLECT_COIN_EFFECT = nullptr;
    int value = 1;  // coins granted on pickup
};

class SCR_CoinSpawner : public SCR_Singleton<SCR_CoinSpawner> {
  public:
    const eng::Prefab* coinTemplate = nullptr;  // timed coins and kill coins alike
    float inverval = 0;                         // seconds between two timed coins
    float wrongNumber = 0;                      // largest turn from the leader's heading, degrees
    float nextTime = 0;

    // A pooled coin at the ground point, lifted by the depth rule; none without a template.
    SCR_Coin* SpawnCoin(eng::Vec3 position);
};
