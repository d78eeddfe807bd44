#pragma once
// Where the run's sounds come from: each effect is a SCR_SoundEffect on the object that makes
// it, with its designer values (loudness, how often it may repeat, the buzz that goes with it)
// from one table here. docs/sound.md lists every effect with its hook.
#include <functional>

#include "game/ui/sound_effects.h"

namespace eng {
class GameObject;
}
class SCR_SoundEffect;
class SCR_UIDirector;
class SCR_CharacterShop;

namespace game {

// The effect on `object`, with its values from the table.
SCR_SoundEffect* AddSound(eng::GameObject& object, Sfx effect, bool playOnEnable = false);
// An animation event that plays `effect` on the animated object (which carries it).
std::function<void(eng::GameObject&)> SoundEvent(Sfx effect);
// The result screens' sounds, heard as each screen comes up, and the sound switch's click.
void AddScreenSounds(SCR_UIDirector& director);
// The purchase chime, on the shop, heard when the shop logs a purchase.
void AddShopSounds(SCR_CharacterShop& shop);

}  // namespace game
