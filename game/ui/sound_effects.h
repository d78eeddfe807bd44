#pragma once
// The game's sound effects: what a run sounds like, from the gunshot to the purchase chime.
// Each is synthesised from a short recipe the first time it is played, never while the game
// starts (the longest takes under a millisecond), and nothing is read from a file.
#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/mixer.h"

enum class Sfx {
    GUNSHOT = 0,
    BULLET_HIT,
    ENEMY_DEATH,
    BOMB_BLAST,
    DOG_BARK,
    DUCK,
    COIN_PICKUP,
    STRAY_JOINS,
    SURVIVOR_DIES,
    VICTORY,
    GAME_OVER,
    BUTTON_TAP,
    PURCHASE,
};

inline constexpr int SFX_COUNT = static_cast<int>(Sfx::PURCHASE) + 1;

// The effect's name in the run report and on its clip ("gunshot", "bulletHit", ...).
std::string_view SfxName(Sfx effect);

// The effect's clip, synthesised at the first call.
const std::shared_ptr<const eng::audio::AudioClip>& SfxClip(Sfx effect);
// Whether the effect has been synthesised yet (start-up leaves every one alone).
bool SfxMade(Sfx effect);
