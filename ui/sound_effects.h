#pragma once
// The game's sound effects: what a run sounds like, from the gunshot to the purchase chime.
// Each is synthesised from a short recipe the first time any effect is asked for, never while
// the game starts: the whole set takes a few milliseconds, and nothing is read from a file.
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

// The effect's clip; the first call synthesises every effect.
const std::shared_ptr<const eng::audio::AudioClip>& SfxClip(Sfx effect);
// Whether the set has been synthesised yet (start-up leaves it alone).
bool SfxReady();
