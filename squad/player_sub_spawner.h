#pragma once
// The squad. Minimal until the squad's full manager lands: the list of survivors, leader
// first, and the steering direction.
#include <vector>

#include "core/game_flow_links.h"
#include "core/singleton.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class SCR_Player;

class SCR_PlayerSubSpawner : public SCR_Singleton<SCR_PlayerSubSpawner>, public GameFlow::Squad {
  public:
    std::vector<eng::Ref<SCR_Player>> players;
    eng::Vec2 playerDirection{0};

    void Awake() override;
    void Clear() override {}
    void Play() override { playerDirection = eng::Vec2(0); }
    std::vector<GameFlow::Player*> Players() const override;
};
