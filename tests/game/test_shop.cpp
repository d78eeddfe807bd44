// The character shop: the row's snap, the highlight and the tint of locked skins, buying,
// the button's label, closing back to the last playable skin, and the stored selection.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/store/store.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/squad/character_animation.h"
#include "game/squad/player.h"
#include "game/ui/character_item.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_menu.h"
#include "game/ui/ui_director.h"
#include "scene/scene_values.h"
#include "tests/game/screens_fixture.h"

namespace {

using game_test::ScreensTest;

class ShopTest : public ScreensTest {
  protected:
    // Opens the shop and lets the opening snap end.
    void Open() {
        Shop().On();
        Frames(20);
    }
    float ShopX() const { return Shop().GetTransform().Position().x; }
    void SetShopX(float x) {
        eng::Transform& t = Shop().GetTransform();
        t.SetPosition({x, t.Position().y, t.Position().z});
    }
    SCR_CharacterItem& Item(int i) const { return *Shop().items[static_cast<size_t>(i)].Get(); }
    eng::Color Tint(int i) const {
        return Item(i).GetGameObject()->GetComponent<eng::SpriteRenderer>()->GetColor();
    }
    std::string Label() const { return Shop().priceText->text; }
    int Stored() const { return eng::Prefs().GetInt(SCR_CharacterShop::SAVE_SELECTION, -1); }
    SCR_Inventory& Inventory() const { return *SCR_Modules::GetModule<SCR_Inventory>(); }
    // Centres item i the way a finger does: drag the row there and let go.
    void Centre(int i) {
        SetShopX(-2.15f * static_cast<float>(i) + 0.3f);
        Shop().Snap();
        Frames(20);
    }
};

TEST_F(ShopTest, ItemsStandInCharacterOrderWithTheirPrices) {
    ASSERT_EQ(Shop().items.size(), 3u);
    EXPECT_EQ(Item(1).GetGameObject()->Name(), "Ranger");
    EXPECT_EQ(Item(1).price(), 100);
    EXPECT_EQ(Item(2).price(), 300);
    EXPECT_FLOAT_EQ(Shop().snapX[2], -4.3f);
    EXPECT_EQ(SCR_CharacterShop::currentCharacterName(), "Default");
    // Closed at the menu: only the chosen figure shows and the button reads "Shop".
    EXPECT_FALSE(Shop().IsOn);
    EXPECT_TRUE(Item(0).GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Item(1).GetGameObject()->ActiveSelf());
    EXPECT_EQ(Label(), "Shop");
}

TEST_F(ShopTest, SnapPicksTheNearestItemAndTheLaterOneOnATie) {
    Open();
    struct Case {
        float x;
        int snap;
    };
    for (const Case c : {Case{-0.9f, 0}, Case{-1.2f, 1}, Case{-2.15f * 1.5f, 2},
                         Case{-2.15f * 0.5f, 1}, Case{-6.0f, 2}}) {
        SCOPED_TRACE(c.x);
        SetShopX(c.x);
        Shop().Snap();
        EXPECT_EQ(Shop().currentSnap, c.snap);
        Frames(20);
        EXPECT_NEAR(ShopX(), Shop().snapX[static_cast<size_t>(c.snap)], 1e-4f);
    }
    // Within 0.15 of a snap position the snap ends in the same frame.
    SetShopX(-2.15f + 0.1f);
    Shop().Snap();
    Frames(1);
    EXPECT_FLOAT_EQ(ShopX(), -2.15f);
}

TEST_F(ShopTest, DraggingScrollsTheRowWithinItsEndsAndReleasingSnaps) {
    Open();
    // The row follows the finger's canvas movement over 60.
    const float canvasPerPixel = SCR_Gameplay::CANVAS_WIDTH / static_cast<float>(kWidth);
    Press({400, 400});
    MoveTo({370, 400});
    EXPECT_NEAR(ShopX(), -30 * canvasPerPixel / 60, 1e-4f);
    MoveTo({100, 400});
    EXPECT_FLOAT_EQ(ShopX(), -4.3f);  // stopped at the last item
    MoveTo({110, 400});
    Release({110, 400});
    Frames(20);
    EXPECT_EQ(Shop().currentSnap, 2);
    EXPECT_NEAR(ShopX(), -4.3f, 1e-4f);
    EXPECT_EQ(Label(), "300");
    EXPECT_TRUE(Shop().coinIcon->ActiveSelf());
}

TEST_F(ShopTest, LockedSkinsAreTintedAndTheCentredItemIsHighlighted) {
    Open();
    EXPECT_EQ(Tint(0), eng::Color{});
    EXPECT_EQ(Tint(1), game::values::kNotUnlockedColor);
    EXPECT_FLOAT_EQ(Item(0).GetTransform().LocalScale().x, game::values::kHighlightSize);
    EXPECT_FLOAT_EQ(Item(1).GetTransform().LocalScale().x, 1.0f);
    SetShopX(-2.15f * 0.5f);  // halfway between the first two
    Frames(1);
    const float half = 1 + 0.5f * (game::values::kHighlightSize - 1);
    EXPECT_NEAR(Item(0).GetTransform().LocalScale().x, half, 1e-5f);
    EXPECT_NEAR(Item(1).GetTransform().LocalScale().x, half, 1e-5f);
}

TEST_F(ShopTest, APurchaseNeedsTheCoinsAndIsStoredAtOnce) {
    Open();
    Centre(1);
    Inventory().ChangeCoin(99);
    Shop().BuyOrPlay();
    EXPECT_TRUE(eng::LogContains("Not Enough Money to Purchase"));
    EXPECT_EQ(Inventory().currentCoins, 99);
    EXPECT_FALSE(Shop().CanPickSkin());
    EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);

    Inventory().ChangeCoin(31);
    Shop().BuyOrPlay();
    EXPECT_EQ(eng::Prefs().GetInt(SCR_Inventory::SAVE_KEY, -1), 30);
    EXPECT_TRUE(Inventory().WasUnlockedItem("Ranger"));
    EXPECT_EQ(Tint(1), eng::Color{});
    EXPECT_EQ(SCR_UIDirector::MenuState()->coinText->text, "30");
    // The bought skin is playable at once and the choice is kept; the button keeps its price
    // until the next snap ends.
    EXPECT_EQ(Label(), "100");
    EXPECT_EQ(Stored(), 1);
    Centre(1);
    EXPECT_EQ(Label(), "Play");
    Shop().BuyOrPlay();
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    EXPECT_EQ(SCR_Player::Instance()->characterAnimation.Get(), Item(1).anim());
}

// A skin bought is on the disk for good, with the coins it cost, before it shows as the
// player's.
TEST_F(ShopTest, APurchaseIsDurableBeforeTheSkinShowsAsBought) {
    auto owned = std::make_unique<game_test::DurableStore>();
    game_test::DurableStore& store = *owned;
    eng::SetPrefs(std::move(owned));
    LoadScene();
    store.showing = [this] { return Tint(1) == eng::Color{}; };
    Open();
    Centre(1);
    Inventory().ChangeCoin(130);
    Shop().BuyOrPlay();
    EXPECT_EQ(Tint(1), eng::Color{});
    EXPECT_EQ(store.Kept(SCR_Inventory::SAVE_PLAYER_SKINS), ",Ranger");
    EXPECT_EQ(store.Kept(SCR_Inventory::SAVE_KEY), "30");
    EXPECT_EQ(store.durableCalls, 1);
    EXPECT_EQ(store.calledWhileShowing, 0);
}

TEST_F(ShopTest, CheatBuyTakesWhatThereIs) {
    Open();
    Centre(2);
    Inventory().ChangeCoin(50);
    Shop().cheatBuy = true;
    Shop().BuyOrPlay();
    EXPECT_TRUE(Inventory().WasUnlockedItem("Medic"));
    EXPECT_EQ(Inventory().currentCoins, 0);
}

TEST_F(ShopTest, ClosingOnALockedSkinGoesBackToTheLastPlayableOne) {
    Inventory().UnLockSkin("Ranger");
    Open();
    Centre(1);
    EXPECT_EQ(Stored(), 1);
    Centre(2);  // locked: the last playable choice stays stored
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(SCR_CharacterShop::currentCharacterName(), "Medic");
    Shop().Off();
    Frames(20);
    EXPECT_EQ(SCR_CharacterShop::currentCharacterName(), "Ranger");
    EXPECT_NEAR(ShopX(), -2.15f, 1e-4f);
    EXPECT_TRUE(Item(1).GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Item(2).GetGameObject()->ActiveSelf());
    EXPECT_EQ(Stored(), 1);
}

TEST_F(ShopTest, TheStoredSkinIsChosenAndCentredAtTheNextScene) {
    Inventory().UnLockSkin("Ranger");
    eng::Prefs().SetInt(SCR_CharacterShop::SAVE_SELECTION, 1);
    LoadScene();
    Frames(20);
    EXPECT_EQ(SCR_CharacterShop::currentCharacterName(), "Ranger");
    EXPECT_FALSE(Shop().IsOn);
    EXPECT_NEAR(Item(1).GetTransform().Position().x, 0.0f, 1e-4f);
    // A stored skin that is not owned is not worn, and one past the list falls back to the
    // first skin.
    eng::Prefs().SetString(SCR_Inventory::SAVE_PLAYER_SKINS, "");
    LoadScene();
    Frames(20);
    EXPECT_EQ(SCR_CharacterShop::currentCharacterName(), "Default");
    EXPECT_EQ(Stored(), 0);
    eng::Prefs().SetInt(SCR_CharacterShop::SAVE_SELECTION, 7);
    LoadScene();
    EXPECT_EQ(SCR_CharacterShop::currentCharacterName(), "Default");
}

TEST_F(ShopTest, TheButtonOpensTheShopThenStartsTheRun) {
    Shop().BuyOrPlay();
    EXPECT_TRUE(Shop().IsOn);
    Frames(20);
    EXPECT_EQ(Label(), "Play");
    EXPECT_FALSE(Shop().coinIcon->ActiveSelf());
    Shop().BuyOrPlay();
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Play");
    EXPECT_FALSE(Shop().IsOn);
}

}  // namespace
