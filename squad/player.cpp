/*
 * Moves a survivor over the ground at the velocity last set by Move, which lasts until another
 * Move or a Reset.
 */
#include "squad/player.h"

#include "core/gameplay.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "squad/player_sub_spawner.h"

SCR_Player* SCR_Player::Instance() {
    SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    if (!squad || squad->players.empty()) return nullptr;
    return squad->players.front().Get();
}

void SCR_Player::Update() {
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    const float dt = eng::Time::DeltaTime();
    GetTransform().Translate(eng::Vec3(speedX * dt, 0, speedZ * dt));
}

void SCR_Player::Move(eng::Vec2 direction) {
    speedX = direction.x * SPEED;
    // Screen-style y becomes ground z. The direction is not normalised, so its length scales the
    // speed: (0, 0.5) gives speedZ 5.
    speedZ = direction.y * SPEED;
    WasFirstMove = true;
}

void SCR_Player::Reset() {
    speedX = speedZ = 0;
    WasFirstMove = false;
}

void SCR_Player::Play() {}

void SCR_Player::PlayAnim(AnimationState) {}
