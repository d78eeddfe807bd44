/*
 * Keeps one shop figure's name, price, size and tint in step with the menu. Set supplies the name
 * and price, and the name stored in the figure is the key for the later ownership test.
 */
#include "game/ui/character_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/squad/character_animation.h"
#include "game/ui/character_shop.h"

SCR_CharacterAnimation* SCR_CharacterItem::anim() {
    if (!anim_) anim_ = GetComponent<SCR_CharacterAnimation>();
    return anim_.Get();
}

bool SCR_CharacterItem::wasUnlocked() {
    if (price_ <= 0) return true;
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    const SCR_CharacterAnimation* a = anim();
    // A priced skin counts as locked when the inventory or the figure is missing.
    return inventory && a && inventory->WasUnlockedItem(a->characterName);
}

void SCR_CharacterItem::OnEnable() {
    if (SCR_Gameplay::State != GameState::WELCOME) return;
    if (SCR_CharacterAnimation* a = anim()) a->Play(AnimationState::IDLE, -1);
}

void SCR_CharacterItem::OnDisable() {
    if (SCR_CharacterAnimation* a = anim()) a->Stop();
}

void SCR_CharacterItem::Update() {
    if (SCR_Gameplay::State != GameState::WELCOME) return;
    const float t = std::clamp(
        std::fabs(GetTransform().Position().x) / SCR_CharacterShop::DISTANCE_EACH_CHARACTER, 0.0f,
        1.0f);
    // Size falls linearly with distance from world x 0: at the default 1.3, x = 0 gives 1.3, x =
    // 1.075 gives 1.15, and 2.15 or more gives 1. highlightSize must be at least 1, or the clamp's
    // bounds cross.
    const float s = std::clamp(1 + (1 - t) * (highlightSize - 1), 1.0f, highlightSize);
    GetTransform().SetLocalScale(eng::Vec3(s));
}

void SCR_CharacterItem::Set(const std::string& name, int price) {
    GetGameObject()->SetName(name);
    price_ = price;
    if (SCR_CharacterAnimation* a = anim()) {
        a->characterName = name;
        a->Play(AnimationState::IDLE, -1);
    }
}

void SCR_CharacterItem::UpdateColorUnlockStatus() {
    auto* renderer = GetGameObject()->GetComponentInChildren<eng::SpriteRenderer>(true);
    if (renderer) renderer->SetColor(wasUnlocked() ? eng::Color{} : notUnlockedColor);
}
