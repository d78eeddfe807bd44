/*
 * Registers the squad with the game flow's links on waking and lists its survivors, leaving out
 * references that give null.
 */
#include "squad/player_sub_spawner.h"

#include "squad/player.h"

void SCR_PlayerSubSpawner::Awake() {
    SCR_Singleton::Awake();
    GameFlow::Links::squad.Set(this);
}

std::vector<GameFlow::Player*> SCR_PlayerSubSpawner::Players() const {
    std::vector<GameFlow::Player*> out;
    for (const auto& p : players)
        if (SCR_Player* player = p.Get()) out.push_back(player);
    return out;
}
