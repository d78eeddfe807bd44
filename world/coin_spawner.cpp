/*
 * Places a pooled coin by the depth rule: a point at z = 5 gets height 1.5, whatever height was
 * passed.
 */
#include "world/coin_spawner.h"

#include "core/pool.h"
#include "engine/core/game_object.h"
#include "world/auto_layer.h"

SCR_Coin* SCR_CoinSpawner::SpawnCoin(eng::Vec3 position) {
    if (!coinTemplate) return nullptr;
    eng::GameObject* coin = SCR_Pool::GetFreeObject(*coinTemplate);
    coin->GetTransform().SetPosition(
        {position.x, SCR_AutoLayer::GetYFromZ(position.z), position.z});
    return coin->GetComponent<SCR_Coin>();
}
