/*
 * Each frame while the shop is open, the code measures the backdrop, pairs caption i with shop
 * item i, and derives one alpha from the figure's distance to the backdrop's centre for both of
 * them. The coin count read at the start of the frame then decides the colours of the captions and
 * of the buy button. Captions are created on demand and kept for reuse. The first frame that finds
 * the shop closed, or the component's disabling, undoes the fading and hides the captions.
 */
#include "game/ui/shop_labels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"
#include "game/core/camera.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/squad/character_animation.h"
#include "game/ui/character_item.h"
#include "game/ui/character_shop.h"

namespace {

// Null when the caption lacks the child or the child has no Text, so a template may leave a part
// out.
eng::ui::Text* TextOf(eng::GameObject& caption, const char* name) {
    eng::GameObject* child = caption.Find(name);
    return child ? child->GetComponent<eng::ui::Text>() : nullptr;
}

// Every sprite of a figure (the figure and its pedestal) at `alpha`, colour kept.
void FadeFigure(SCR_CharacterItem& item, float alpha) {
    for (eng::SpriteRenderer* sprite :
         item.GetGameObject()->GetComponentsInChildren<eng::SpriteRenderer>())
        sprite->SetAlpha(alpha);
}

}  // namespace

void SCR_ShopLabels::LateUpdate() {
    SCR_CharacterShop* s = shop.Get();
    if (!s || !s->IsOn) {
        Restore();
        return;
    }
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    // Without an inventory the player counts as having no coins, so an unowned skin with a price
    // above zero shows as too dear.
    const int coins = inventory ? inventory->currentCoins : 0;
    shown_ = true;
    PlaceCaptions(*s, coins);
    LookOfButton(*s, coins);
}

void SCR_ShopLabels::OnDisable() {
    Restore();
}

// With a half width of 3 and the default inset and fade, the edge lies at 2.8: a figure 2.4 from
// the centre is opaque, at 2.6 half faded, at 2.8 gone. An unmeasured backdrop means no fading,
// and the tiny minimum keeps a zero fadeWidth from dividing by zero.
float SCR_ShopLabels::EdgeAlpha(float x) const {
    if (halfWidth_ <= 0) return 1;
    const float edge = halfWidth_ - edgeInset;
    return std::clamp((edge - std::fabs(x - centreX_)) / std::max(fadeWidth, 1e-3f), 0.0f, 1.0f);
}

void SCR_ShopLabels::PlaceCaptions(SCR_CharacterShop& s, int coins) {
    if (const eng::GameObject* backdrop = s.shopBG.Get()) {
        const auto* sprite = backdrop->GetComponent<eng::SpriteRenderer>();
        const float scale = backdrop->GetTransform().LocalScale().x;
        const eng::Sprite* look = sprite ? sprite->GetSprite() : nullptr;
        // Pixels over pixels per unit give world units, halved and scaled; the absolute value
        // keeps a mirrored backdrop's width positive.
        halfWidth_ =
            look ? static_cast<float>(look->w) / look->pixelsPerUnit * 0.5f * std::fabs(scale) : 0;
        centreX_ = backdrop->GetTransform().Position().x;
    }
    const SCR_Camera* camera = SCR_Camera::Main();
    // The pool grows to the number of items and never shrinks; surplus captions are hidden in the
    // loop below.
    while (captionTemplate && captions_.size() < s.items.size()) {
        eng::GameObject* caption = eng::Instantiate(*captionTemplate);
        caption->SetParent(GetGameObject(), false);
        captions_.emplace_back(caption);
    }
    for (size_t i = 0; i < captions_.size(); ++i) {
        eng::GameObject* caption = captions_[i].Get();
        SCR_CharacterItem* item = i < s.items.size() ? s.items[i].Get() : nullptr;
        if (!caption) continue;
        if (!item || !camera || !item->GetGameObject()->ActiveInHierarchy()) {
            caption->SetActive(false);
            continue;
        }
        const eng::Vec3 feet = item->GetTransform().Position();
        const float alpha = EdgeAlpha(feet.x);
        // The figure is made transparent but left active: switched off, it would fail the check
        // above on the next frame and not fade back in.
        FadeFigure(*item, alpha);
        caption->SetActive(alpha > 0);
        if (auto* group = caption->GetComponent<eng::ui::CanvasGroup>()) group->alpha = alpha;
        if (auto* rect = caption->GetComponent<eng::ui::RectTransform>())
            rect->anchoredPosition =
                eng::ui::PixelToCanvas(camera->WorldToScreen({feet.x, feet.z - captionDrop}));
        const SCR_CharacterAnimation* anim = item->anim();
        if (eng::ui::Text* name = TextOf(*caption, "Name"))
            name->text = anim ? anim->characterName : "";
        const bool owned = item->wasUnlocked();
        if (eng::ui::Text* price = TextOf(*caption, "Price")) {
            price->text = owned ? "Owned" : std::to_string(item->price());
            // Ownership is tested first, so an owned skin never turns red. A price equal to the
            // coins is within reach.
            price->color = owned ? ownedColor : coins < item->price() ? tooDearColor : priceColor;
        }
        if (eng::GameObject* coin = caption->Find("Coin")) {
            coin->SetActive(!owned);
            const auto digits = static_cast<float>(std::to_string(item->price()).size());
            // Half the price's width plus the gap, left of centre: 250 has three digits, so x =
            // -(3 * 34 / 2) - 42 = -93. The template's y stays.
            if (auto* rect = coin->GetComponent<eng::ui::RectTransform>())
                rect->anchoredPosition.x = -(digits * digitWidth * 0.5f) - coinGap;
        }
    }
}

void SCR_ShopLabels::LookOfButton(SCR_CharacterShop& s, int coins) {
    const eng::GameObject* icon = s.coinIcon.Get();
    // The coin icon's own active flag tells whether the button is showing a price.
    const bool priced = icon && icon->ActiveSelf();
    const SCR_CharacterItem* centred = SCR_CharacterShop::currentCharacter.Get();
    const bool tooDear = priced && !s.CanPickSkin() && centred && coins < centred->price();
    if (eng::ui::Text* label = s.priceText.Get()) {
        label->color = tooDear ? tooDearColor : labelColor;
        if (auto* rect = label->GetComponent<eng::ui::RectTransform>()) {
            // On a label stretched over the button with a central pivot, 140 less width and a
            // shift of 70 move the left edge by 140 and leave the right edge in place.
            rect->anchoredPosition = {priced ? priceInset * 0.5f : 0, 0};
            rect->sizeDelta = {priced ? -priceInset : 0, 0};
        }
    }
    if (eng::ui::Button* button = buyButton.Get())
        if (auto* image = button->GetComponent<eng::ui::Image>())
            image->color = tooDear ? greyedColor : eng::Color{1, 1, 1, 1};
}

// The shop closed (or the menu left): every figure whole again, the captions gone and the
// button as the menu knows it.
void SCR_ShopLabels::Restore() {
    // LateUpdate calls this on every frame with the shop closed; the flag lets only the first call
    // through, so later frames leave the figures' alpha alone.
    if (!shown_) return;
    shown_ = false;
    for (const eng::Ref<eng::GameObject>& ref : captions_)
        if (eng::GameObject* caption = ref.Get()) caption->SetActive(false);
    if (SCR_CharacterShop* s = shop.Get()) {
        for (const eng::Ref<SCR_CharacterItem>& ref : s->items)
            if (SCR_CharacterItem* item = ref.Get()) FadeFigure(*item, 1);
        LookOfButton(*s, 0);
    }
}
