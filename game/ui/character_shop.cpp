/*
 * Slides a row of characters under the finger, settles it on one and lets the player buy or play
 * that one. Init builds `items` and `snapX` in parallel: one index names both an item and the row
 * position that centres it. Drag moves the row, Snap turns its position into currentSnap and
 * currentCharacter, and _OnSnapComplete updates the button when the slide ends. lastPlayableSnap
 * follows currentSnap only onto skins the player may use, and it is the index that gets saved.
 */
#include "game/ui/character_shop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/statics/statics.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "game/core/gameplay.h"
#include "game/data/animation_loader.h"
#include "game/data/item_loader.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/squad/character_animation.h"
#include "game/squad/hand.h"
#include "game/squad/player.h"
#include "game/ui/character_item.h"
#include "game/ui/game_menu.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

namespace {

// Accepts null, so a shop without a coin icon or backdrop still works.
void SetActive(eng::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

SCR_CharacterAnimation* SCR_CharacterShop::currentCharacterAnim() {
    SCR_CharacterItem* item = currentCharacter.Get();
    return item ? item->anim() : nullptr;
}

std::string SCR_CharacterShop::currentCharacterName() {
    const SCR_CharacterAnimation* a = currentCharacterAnim();
    return a ? a->characterName : std::string();
}

int SCR_CharacterShop::ClampIndex(int index) const {
    // An index out of range becomes 0, not the nearest end: a saved 7 with five items selects the
    // first. An empty list gives 0 as well, so callers test for emptiness before indexing.
    return index >= 0 && index < static_cast<int>(items.size()) ? index : 0;
}

SCR_CharacterItem* SCR_CharacterShop::Item(int index) const {
    if (items.empty()) return nullptr;
    return items[static_cast<size_t>(ClampIndex(index))].Get();
}

void SCR_CharacterShop::Awake() {
    instance = this;
}

// Runs from the game flow's creation step, before this component's own.
void SCR_CharacterShop::Init() {
    instance = this;
    // Read before GetItems, which places the row by currentSnap; the current item can be looked up
    // only after the list is filled.
    currentSnap = eng::Prefs().GetInt(SAVE_SELECTION, 0);
    GetItems();
    currentCharacter = Item(currentSnap);
}

void SCR_CharacterShop::GetItems() {
    const auto characters = SCR_Modules::GetModule<SCR_AnimationLoader>();
    const auto prices = SCR_Modules::GetModule<SCR_ItemLoader>();
    items.clear();
    snapX.clear();
    if (characters && itemTemplate) {
        eng::World& world = GetGameObject()->GetWorld();
        for (size_t i = 0; i < characters->characterName.size(); ++i) {
            const std::string& name = characters->characterName[i];
            eng::GameObject* copy = world.Instantiate(*itemTemplate, GetGameObject());
            auto* item = copy->GetComponent<SCR_CharacterItem>();
            // Skipped before either list grows, so `items` and `snapX` keep equal lengths.
            if (!item) continue;
            item->Set(name, prices ? prices->GetItem(name).price : 0);
            items.emplace_back(item);
            // The item is already in the list, so size() - 1 is its index. The row moves left to
            // centre later items: the third gets -2 * 2.15 = -4.3.
            snapX.push_back(-static_cast<float>(items.size() - 1) * DISTANCE_EACH_CHARACTER);
        }
    }
    eng::Transform& t = GetTransform();
    eng::Vec3 p = t.Position();
    p.x = snapX.empty() ? 0 : snapX[static_cast<size_t>(ClampIndex(currentSnap))];
    t.SetPosition(p);
}

void SCR_CharacterShop::Start() {
    On();
}

void SCR_CharacterShop::SortItems() {
    const SCR_Player* leader = SCR_Player::Instance();
    const eng::Vec3 scale = leader ? leader->GetTransform().LocalScale() : eng::Vec3(1);
    for (size_t i = 0; i < items.size(); ++i) {
        SCR_CharacterItem* item = items[i].Get();
        if (!item) continue;
        eng::Transform& t = item->GetTransform();
        // Local to the row and the mirror of snapX: item 2 stands at 4.3, and a row at -4.3 brings
        // it to the centre.
        t.SetLocalPosition({static_cast<float>(i) * DISTANCE_EACH_CHARACTER, 0.86f, 0});
        t.SetLocalScale(scale);
    }
}

void SCR_CharacterShop::On() {
    IsOn = true;
    // Makes Snap keep currentSnap instead of searching for the item nearest to the row.
    isStart = true;
    SortItems();
    Snap();
    UpdateUnlockSkinColor();
    for (const auto& item : items)
        if (item) item->GetGameObject()->SetActive(true);
    if (SCR_Hand* hand = SCR_Hand::instance.Get()) hand->Hide();
    SetActive(shopBG.Get(), true);
}

void SCR_CharacterShop::Off() {
    SCR_CharacterItem* chosen = currentCharacter.Get();
    if (chosen && !chosen->wasUnlocked()) {
        // Back to the last skin the player may play.
        isStart = true;
        // Must be set before Snap, which with isStart takes this index as it is and updates
        // currentCharacter; the loop below then leaves that figure showing.
        currentSnap = lastPlayableSnap;
        Snap();
    }
    // Cleared even when there are no items, so Update still puts the button back to its closed
    // look.
    IsOn = false;
    if (items.empty()) return;
    SortItems();
    for (const auto& item : items)
        if (item) item->GetGameObject()->SetActive(item == currentCharacter);
    if (SCR_Hand* hand = SCR_Hand::instance.Get()) hand->Show();
    SetActive(shopBG.Get(), false);
}

void SCR_CharacterShop::Snap() {
    if (items.empty()) return;
    currentSnap = ClampIndex(currentSnap);
    float target = snapX[static_cast<size_t>(currentSnap)];
    // Stays 9999 when isStart skips the search, so that slide takes the full timeSnap.
    float best = 9999;
    if (!isStart) {
        const float x = GetTransform().Position().x;
        // Ties go to the later item.
        for (size_t i = 0; i < snapX.size(); ++i) {
            // With positions 0, -2.15 and -4.3 and the row at -3, the distances are 3, 0.85 and
            // 1.3, so item 1 wins and the row slides to -2.15.
            const float d = std::fabs(snapX[i] - x);
            if (d <= best) {
                target = snapX[i];
                currentSnap = static_cast<int>(i);
                best = d;
            }
        }
    }
    // Changes before the slide ends, so a button press during the slide already acts on the new
    // item.
    currentCharacter = Item(currentSnap);
    eng::Tween::MoveToAxis(GetGameObject(), 0, target)
        .Duration(best <= SNAP_AT_ONCE_DISTANCE ? 0 : timeSnap)
        .OnComplete(this, &SCR_CharacterShop::_OnSnapComplete);
    SCR_CharacterItem* chosen = currentCharacter.Get();
    // A locked skin in the centre leaves the old index in place: with item 1 playable and item 3
    // locked, stopping on 3 still saves 1.
    if (chosen && chosen->wasUnlocked()) lastPlayableSnap = currentSnap;
    eng::Prefs().SetInt(SAVE_SELECTION, lastPlayableSnap);
    // Holds for one call, so the next release of the finger searches by position.
    isStart = false;
}

void SCR_CharacterShop::_OnSnapComplete() {
    // A slide begun while the shop was open can end after Off, and must not replace the closed
    // label.
    if (!IsOn) return;
    SCR_CharacterItem* chosen = currentCharacter.Get();
    const bool playable = (chosen && chosen->price() <= 0) || CanPickSkin();
    if (eng::ui::Text* label = priceText.Get())
        label->text = playable || !chosen ? "Play" : std::to_string(chosen->price());
    SetActive(coinIcon.Get(), !playable);
}

void SCR_CharacterShop::Update() {
    if (!IsOn) {
        if (eng::ui::Text* label = priceText.Get()) label->text = "Shop";
        SetActive(coinIcon.Get(), false);
        return;
    }
    // Drag reads both ends of snapX, so it needs at least one item.
    if (SCR_Gameplay::State != GameState::WELCOME || items.empty()) return;
    Drag();
}

void SCR_CharacterShop::Drag() {
    // Converts screen pixels to canvas units, so on a screen half as wide as the canvas 10 pixels
    // count as 20.
    const float px = eng::Input::PointerPosition().x *
                     (SCR_Gameplay::CANVAS_WIDTH / static_cast<float>(eng::Input::ScreenWidth()));
    if (eng::Input::PointerDown()) {
        previousX = px;
        // Stops a running snap, which would otherwise pull the row against the finger; the release
        // calls Snap again, so the row still settles.
        eng::Tween::Stop(GetGameObject());
    } else if (eng::Input::PointerHeld()) {
        // The row moves by the finger's canvas movement over the game's nominal frame rate:
        // at 60 frames a second this is the finger's canvas speed times the frame time, and
        // a slower phone scrolls the same distance for the same swipe.
        eng::Transform& t = GetTransform();
        eng::Vec3 p = t.Position();
        p.x += (px - previousX) / static_cast<float>(SCR_Gameplay::TARGET_FRAME_RATE);
        // snapX descends from 0, so back() is the lower bound and front() the upper; three items
        // limit the row to -4.3 to 0.
        p.x = std::clamp(p.x, snapX.back(), snapX.front());
        previousX = px;
        t.SetPosition(p);
    } else if (eng::Input::PointerUp()) {
        Snap();
        previousX = px;
    }
}

// One button with three uses: it opens a closed shop, starts a run with a playable skin, or tries
// to buy a locked one.
void SCR_CharacterShop::BuyOrPlay() {
    if (!IsOn) {
        On();
        if (SCR_GameMenu* menu = SCR_UIDirector::MenuState()) menu->HidePanel();
        return;
    }
    if (CanPickSkin()) {
        SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
        return;
    }
    SCR_CharacterItem* chosen = currentCharacter.Get();
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    if (!chosen || !inventory) return;
    const int price = chosen->price();
    if (inventory->currentCoins < price && !cheatBuy) {
        eng::LogMessage("Not Enough Money to Purchase");
        return;
    }
    // The unlock and the charge both come before MakeDurable, so the purchase is kept as a whole.
    inventory->UnLockSkin(currentCharacterName());
    inventory->ChangeCoin(-price);
    // The purchase is on the disk for good before the skin shows as the player's: a game
    // killed the moment after cannot take back a skin it showed as bought.
    eng::Prefs().MakeDurable();
    if (SCR_GameMenu* menu = SCR_UIDirector::MenuState()) menu->UpdateCoinText();
    UpdateUnlockSkinColor();
    // The bought skin is playable now and the choice is kept at once, so a run started
    // straight away and the next scene both wear it. The button keeps its price until the row
    // next snaps; its look already says the skin is the player's.
    lastPlayableSnap = currentSnap;
    eng::Prefs().SetInt(SAVE_SELECTION, lastPlayableSnap);
    // Said once the skin is the player's: the shop's till sound listens for it.
    eng::LogMessage("Purchased " + currentCharacterName());
}

bool SCR_CharacterShop::CanPickSkin() {
    SCR_CharacterItem* chosen = currentCharacter.Get();
    if (!chosen) return false;
    // Free skins pass without an inventory; a priced one needs it.
    if (chosen->price() <= 0) return true;
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    return inventory && inventory->WasUnlockedItem(currentCharacterName());
}

// The tint is computed only when asked for, so this must run again after each purchase.
void SCR_CharacterShop::UpdateUnlockSkinColor() {
    for (const auto& item : items)
        if (item) item->UpdateColorUnlockStatus();
}

namespace {
// Both references are static and not tied to one shop object, so each is registered with a reset
// and a test that it reads none.
const eng::StaticsOwner kStatics{
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_CharacterShop::instance", "none",
        "the newest shop; reads none after a reload until the new one is created",
        [] { SCR_CharacterShop::instance = nullptr; },
        [] { return !SCR_CharacterShop::instance.Get(); }),
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_CharacterShop::currentCharacter", "none",
        "the shop's current character; lives on until the new shop sets it",
        [] { SCR_CharacterShop::currentCharacter = nullptr; },
        [] { return !SCR_CharacterShop::currentCharacter.Get(); }),
};
}  // namespace
