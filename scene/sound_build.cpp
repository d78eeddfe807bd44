#include "scene/sound_build.h"

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_menu.h"
#include "game/ui/game_setting.h"
#include "game/ui/result_screens.h"
#include "game/ui/sound_effect.h"
#include "game/ui/ui_director.h"

namespace game {
namespace {

// ---- designer values --------------------------------------------------------------------------

struct SoundValues {
    float volume;
    float minInterval;  // seconds between two starts, across every object
    int vibrateMs;
};

// Shots: about fourteen a second at most, however many guns fire; hits and deaths likewise
// thinned out in a crowd. A dog barks and a duck quacks every loop of their lunge, so those
// wait longer. A death and a win buzz the phone.
constexpr SoundValues kValues[SFX_COUNT] = {
    {1.0f, 0.07f, 0},   // gunshot
    {0.9f, 0.05f, 0},   // bullet hit
    {1.0f, 0.06f, 0},   // enemy death
    {1.0f, 0.15f, 0},   // bomb blast
    {1.0f, 0.9f, 0},    // dog bark
    {1.0f, 0.7f, 0},    // duck
    {1.0f, 0.05f, 0},   // coin pickup
    {1.0f, 0.2f, 0},    // stray joins
    {1.0f, 0.1f, 120},  // survivor dies
    {1.0f, 0.0f, 250},  // victory
    {1.0f, 0.0f, 0},    // game over
    {1.0f, 0.03f, 0},   // button tap
    {1.0f, 0.0f, 0},    // purchase
};

// The line the shop writes when a skin is bought.
constexpr const char* kPurchaseLine = "Purchased ";

}  // namespace

SCR_SoundEffect* AddSound(eng::GameObject& object, Sfx effect, bool playOnEnable) {
    const SoundValues& v = kValues[static_cast<size_t>(effect)];
    auto* sound = object.AddComponent<SCR_SoundEffect>();
    sound->effect = effect;
    sound->volume = v.volume;
    sound->minInterval = v.minInterval;
    sound->vibrateMs = v.vibrateMs;
    sound->playOnEnable = playOnEnable;
    return sound;
}

std::function<void(eng::GameObject&)> SoundEvent(Sfx effect) {
    return [effect](eng::GameObject& object) { SCR_SoundEffect::PlayOn(object, effect); };
}

void AddScreenSounds(SCR_UIDirector& director) {
    if (SCR_GameVictory* victory = director.victory.Get())
        AddSound(*victory->GetGameObject(), Sfx::VICTORY, true);
    if (SCR_GameOver* gameOver = director.gameOver.Get())
        AddSound(*gameOver->GetGameObject(), Sfx::GAME_OVER, true);
    // The switch clicks after it has changed: heard when it turns the sound on.
    SCR_GameMenu* menu = director.menu.Get();
    SCR_GameSetting* setting = menu ? menu->settingState.Get() : nullptr;
    if (eng::ui::Toggle* toggle = setting ? setting->soundToggle.Get() : nullptr) {
        eng::Ref<SCR_SoundEffect> click = AddSound(*toggle->GetGameObject(), Sfx::BUTTON_TAP);
        toggle->onValueChanged.push_back([click](bool) {
            if (SCR_SoundEffect* sound = click.Get()) sound->Play();
        });
    }
}

void AddShopSounds(SCR_CharacterShop& shop) {
    AddSound(*shop.GetGameObject(), Sfx::PURCHASE)->logLine = kPurchaseLine;
}

}  // namespace game
