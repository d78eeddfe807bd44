/*
 * Compares the survivor's isInvisible flag with the value from the previous LateUpdate and plays a
 * sound when it clears.
 */
#include "game/squad/join_cue.h"

#include "game/squad/player.h"
#include "game/ui/sound_effect.h"

void SCR_JoinCue::OnEnable() {
    if (!player_) player_ = GetComponent<SCR_Player>();
    // Assumed out on every enabling, so a survivor already in play at the first look still counts
    // as joining.
    wasOut_ = true;
}

void SCR_JoinCue::LateUpdate() {
    if (!player_) return;
    const bool out = player_->isInvisible;
    if (wasOut_ && !out && player_ != SCR_Player::Instance())
        SCR_SoundEffect::PlayOn(*GetGameObject(), Sfx::STRAY_JOINS);
    wasOut_ = out;
}
