#pragma once
// Object tags that different subsystems agree on.

struct Define {
    static constexpr const char* ENEMY_TAG = "Enemy";    // enemies' hit volumes
    static constexpr const char* PLAYER_TAG = "Player";  // survivors
    static constexpr const char* BULLET_TAG = "Bullet";  // bullets
};
