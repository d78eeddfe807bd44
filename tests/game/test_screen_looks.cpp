// What the screens show a player: the menu's field panel, level and hint, the sound switch's
// icon, the shop's captions and its look for a skin the coins do not reach, the result panels
// inside the screen at every phone shape, and the run's figures on them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/services/facebook_manager.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_item.h"
#include "game/ui/character_shop.h"
#include "game/ui/game_menu.h"
#include "game/ui/game_setting.h"
#include "game/ui/progress_bar.h"
#include "game/ui/result_screens.h"
#include "game/ui/run_summary.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/scene_values.h"
#include "tests/game/screens_fixture.h"

namespace {

using game_test::ScreensTest;
namespace values = game::values;

class LooksTest : public ScreensTest {
  protected:
    void TearDown() override {
        SCR_FacebookManager::clock = [] { return std::chrono::system_clock::now(); };
        ScreensTest::TearDown();
    }
    // A finger's tap on the named widget, as a player gives it.
    void Tap(const char* name) {
        const auto at = eng::ui::LocateWidget(name);
        ASSERT_TRUE(at.has_value()) << name;
        Press(*at);
        Release(*at);
    }
    eng::GameObject* Object(const char* path) const {
        eng::GameObject* canvas = world_->FindRoot("Canvas");
        return canvas ? canvas->Find(path) : nullptr;
    }
    eng::ui::Text& TextOf(eng::GameObject* object) const {
        return *object->GetComponentInChildren<eng::ui::Text>(true);
    }
    // Centres item i as a released finger does.
    void Centre(int i) {
        eng::Transform& t = Shop().GetTransform();
        t.SetPosition({-2.15f * static_cast<float>(i) + 0.3f, t.Position().y, t.Position().z});
        Shop().Snap();
        Frames(20);
    }
    SCR_Inventory& Inventory() const { return *SCR_Modules::GetModule<SCR_Inventory>(); }
    // The shop's captions in item order.
    std::vector<eng::GameObject*> Captions() const {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* child : Object("Menu/ShopLabels")->Children())
            out.push_back(child);
        return out;
    }
    // A clock for the analytics manager that the test moves by hand.
    void FakeClock() {
        SCR_FacebookManager::clock = [this] {
            return std::chrono::system_clock::time_point{} +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(now_));
        };
    }
    static bool Inside(const eng::Rect& in, const eng::Rect& out) {
        return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
               in.x + in.width <= out.x + out.width + 0.5f &&
               in.y + in.height <= out.y + out.height + 0.5f;
    }
    static float Lightness(eng::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
    // The phone shapes the result screens are held to: portrait, tall, tablet, landscape and a
    // very narrow one.
    struct Shape {
        int w, h;
    };
    static constexpr Shape kShapes[] = {{360, 640}, {412, 915}, {768, 1024},
                                        {640, 360}, {915, 412}, {300, 900}};
    // A fresh scene at the shape, a run just started.
    void StartRunAt(Shape shape) {
        eng::Input::SetScreenSize(shape.w, shape.h);
        LoadScene();
        SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
        Frames(1);
    }

    double now_ = 1000;
};

TEST_F(LooksTest, OpeningTheShopSwitchesOffTheFieldButLeavesTheSettingsAlive) {
    ASSERT_EQ(SCR_UIDirector::MenuState()->panel.Get(), Object("Menu/BtnField"));
    const auto field = [] {
        return SCR_UIDirector::MenuState()->panel->GetComponent<eng::ui::Button>()->Enabled();
    };
    for (const char* opener : {"BtnShop", "BtnCharacterShop"}) {
        SCOPED_TRACE(opener);
        LoadScene();
        EXPECT_TRUE(field());
        Tap(opener);
        EXPECT_TRUE(Shop().IsOn);
        EXPECT_FALSE(field()) << "a press on the row would reach the field";
        Tap("BtnSetting");
        EXPECT_TRUE(SCR_UIDirector::MenuState()->settingState->IsShow());
        EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);
    }
}

TEST_F(LooksTest, TheMenuNamesTheNextLevelAndItsHintComesAndGoesWithTheHand) {
    eng::Prefs().SetInt(SCR_LevelManager::SAVE_LEVEL, 3);
    LoadScene();
    Frames(2);
    eng::GameObject* level = Object("Menu/SafeArea/MenuLevel");
    eng::GameObject* hint = Object("Menu/SafeArea/DragHint");
    EXPECT_EQ(TextOf(level).text, "Level 3");
    EXPECT_TRUE(level->ActiveSelf() && hint->ActiveSelf());
    // A tap too short to be a drag starts nothing and swells the hint once.
    const float size = TextOf(hint).fontSize;
    Tap("BtnField");
    Frames(15);
    EXPECT_GT(TextOf(hint).fontSize, size * 1.1f);
    Frames(40);
    EXPECT_FLOAT_EQ(TextOf(hint).fontSize, size);
    Tap("BtnCharacterShop");
    Frames(1);
    EXPECT_FALSE(level->ActiveSelf() || hint->ActiveSelf()) << "the row stands there";
    Tap("BtnCharacterShop");
    Frames(1);
    EXPECT_TRUE(level->ActiveSelf() && hint->ActiveSelf());
    EXPECT_EQ(SCR_Gameplay::State, GameState::WELCOME);
}

TEST_F(LooksTest, TheSoundSwitchShowsTheIconOfItsState) {
    Tap("BtnSetting");
    const auto shown = [&](const char* icon) {
        return Object("Menu/Setting")->FindDeep(icon)->GetComponent<eng::ui::Image>()->Enabled();
    };
    EXPECT_TRUE(shown("On"));
    EXPECT_FALSE(shown("Off")) << "the cross under the sound-on icon";
    Tap("SoundToggle");
    EXPECT_FALSE(shown("On"));
    EXPECT_TRUE(shown("Off"));
}

TEST_F(LooksTest, ASkinTheCoinsDoNotReachLooksSoAndStillTakesThePress) {
    Tap("BtnShop");
    Frames(20);
    Centre(1);  // Ranger, 100 coins, with none
    eng::ui::Text& label = *Shop().priceText;
    auto& button = *Object("Menu/SafeArea/BtnShop")->GetComponent<eng::ui::Image>();
    EXPECT_EQ(label.text, "100");
    EXPECT_EQ(label.color, values::kTooDearColor);
    EXPECT_EQ(button.color, values::kGreyedColor);
    // The price stands right of the coin, not under it.
    const eng::Rect coin = eng::ui::RectOf(*Shop().coinIcon);
    EXPECT_GE(eng::ui::RectOf(*label.GetGameObject()).x, coin.x + coin.width);
    const std::vector<eng::GameObject*> captions = Captions();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(TextOf(captions[0]->Find("Name")).text, "Default");
    EXPECT_EQ(TextOf(captions[0]->Find("Price")).text, "Owned");
    EXPECT_EQ(TextOf(captions[1]->Find("Name")).text, "Ranger");
    EXPECT_EQ(TextOf(captions[1]->Find("Price")).text, "100");
    EXPECT_EQ(TextOf(captions[1]->Find("Price")).color, values::kTooDearColor);
    EXPECT_TRUE(captions[1]->Find("Coin")->ActiveSelf());

    eng::ClearLog();
    Tap("BtnShop");
    EXPECT_TRUE(eng::LogContains("Not Enough Money to Purchase"));
    Inventory().ChangeCoin(100);
    Frames(1);
    EXPECT_EQ(label.color, values::kTextColor);
    EXPECT_EQ(button.color, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(TextOf(captions[1]->Find("Price")).color, values::kCoinColor);
    Tap("BtnShop");
    EXPECT_TRUE(Inventory().WasUnlockedItem("Ranger"));
    // The lifted finger snaps the row, which ends at once and reads the skin as playable.
    Frames(1);
    EXPECT_EQ(label.text, "Play");
    EXPECT_EQ(label.color, values::kTextColor);
    EXPECT_EQ(TextOf(captions[1]->Find("Price")).text, "Owned");
}

TEST_F(LooksTest, FiguresFadeOutBeforeTheBackdropsEdge) {
    // A backdrop about as wide as the game's: 4 pixels at 0.7 a unit, 5.7 units.
    WritePng("Sprites/Shop/ShopBackground.png");
    Write("Sprites/Shop/_sprite.json", R"({"pixelsPerUnit": 0.7})");
    LoadScene();
    Tap("BtnShop");
    Frames(20);
    const auto alpha = [&](int i) {
        return Shop()
            .items[static_cast<size_t>(i)]
            ->GetComponent<eng::SpriteRenderer>()
            ->GetColor()
            .a;
    };
    Centre(1);
    EXPECT_FLOAT_EQ(alpha(0), 1);
    EXPECT_FLOAT_EQ(alpha(2), 1) << "the neighbours stand on the backdrop";
    // The row dragged right: Medic is the centre's neighbour, Default and Ranger beyond it.
    Centre(2);
    eng::Transform& t = Shop().GetTransform();
    t.SetPosition({t.Position().x + 1.2f, t.Position().y, t.Position().z});
    Frames(1);
    EXPECT_FLOAT_EQ(alpha(0), 0);
    EXPECT_FALSE(Captions()[0]->ActiveSelf());
    Tap("BtnCharacterShop");  // closed: the chosen figure whole again
    Frames(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(alpha(i), 1) << i;
}

TEST_F(LooksTest, ResultPanelsAndTheirWordsStayInsideTheScreenAtEveryShape) {
    for (const Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        StartRunAt(shape);
        SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
        Frames(150);  // the no-thanks button too
        const eng::Vec2 size = eng::ui::CanvasSize();
        const eng::Rect screen{0, 0, size.x, size.y};
        for (const char* path : {"GameOver/Panel", "GameOver/Panel/NoThanks"}) {
            eng::GameObject* object = Object(path);
            ASSERT_NE(object, nullptr) << path;
            EXPECT_TRUE(Inside(eng::ui::RectOf(*object), screen)) << path;
        }
        const eng::Rect panel = eng::ui::RectOf(*Object("GameOver/Panel"));
        for (eng::ui::Text* text :
             Object("GameOver/Panel")->GetComponentsInChildren<eng::ui::Text>()) {
            const eng::Rect at = eng::ui::RectOf(*text->GetGameObject());
            // The ribbon's title and the no-thanks button sit on the panel's edges.
            const bool edge = text->text == "Game Over" || text->text == "No thanks";
            EXPECT_TRUE(Inside(at, panel) || edge) << text->text;
            EXPECT_TRUE(text->shrinkToFit) << text->text << " may outgrow its place";
        }
        EXPECT_TRUE(Inside(eng::ui::RectOf(*Object("GameOver/Panel/Header/Title")),
                           eng::ui::RectOf(*Object("GameOver/Panel/Header"))));
        // Dark ink on the light panel.
        EXPECT_LT(Lightness(TextOf(Object("GameOver/Panel/Question")).color), 0.4f);
    }
}

// The victory's reward popup holds the most: badge, figures, the bonus row and the offer all sit
// inside the panel's frame, not on it, at every shape.
TEST_F(LooksTest, TheVictoryPopupKeepsEverythingInsideItsFrameAtEveryShape) {
    constexpr float kFrame = 20;  // the panel's rim, in canvas units
    for (const Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        StartRunAt(shape);
        SCR_Gameplay::State = GameState::VICTORY;
        SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
        Frames(150);
        eng::GameObject* panelObject = Object("Victory/PopupClaim/Panel");
        ASSERT_NE(panelObject, nullptr);
        ASSERT_TRUE(panelObject->ActiveInHierarchy());
        eng::Rect inner = eng::ui::RectOf(*panelObject);
        inner.x += kFrame;
        inner.y += kFrame;
        inner.width -= 2 * kFrame;
        inner.height -= 2 * kFrame;
        for (const char* part : {"Badge", "RunFigures", "Bonus/Plus", "Bonus/CoinClaim",
                                 "Bonus/Coin", "Bonus/CoinsWord", "BtnClaim"})
            EXPECT_TRUE(Inside(eng::ui::RectOf(*panelObject->Find(part)), inner)) << part;
        for (eng::ui::Text* text : panelObject->GetComponentsInChildren<eng::ui::Text>()) {
            if (text->text == "Victory" || text->text == "No thanks") continue;  // on the edges
            EXPECT_TRUE(Inside(eng::ui::RectOf(*text->GetGameObject()), inner)) << text->text;
            EXPECT_TRUE(text->shrinkToFit) << text->text << " may outgrow its place";
        }
    }
}

TEST_F(LooksTest, TheResultPanelsTellTheRunContinuesIncluded) {
    FakeClock();
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    Frames(2);
    SCR_UIPlay& play = *SCR_UIDirector::PlayState();
    SCR_ProgressBar& bar = *Object("Play/SafeArea/ProgressBar")->GetComponent<SCR_ProgressBar>();
    play.AddCoin(7);
    bar.Pass(3);
    const auto recruit = [&] {
        const eng::Vec3 at = SCR_Player::Instance()->GetTransform().Position();
        SCR_PlayerSubSpawner::Instance()->Spawn(at + eng::Vec3(0.5f, 0, 0), false);
        Frames(2);
    };
    recruit();
    ASSERT_EQ(SCR_PlayerSubSpawner::Instance()->players.size(), 2u);
    now_ += 65.4;
    SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
    const auto figures = [&](const char* panel) {
        std::vector<std::string> out;
        for (const char* cell : {"Kills", "Coins", "Time", "Squad"})
            out.push_back(TextOf(Object(panel)->Find(cell)->Find("Value")).text);
        return out;
    };
    EXPECT_EQ(figures("GameOver/Panel/RunFigures"),
              (std::vector<std::string>{"3", "7", "1:05", "2"}));

    // Continued, the run goes on from where it was and the popup measures from its start.
    SCR_UIDirector::Instance()->Continue();
    Frames(2);
    recruit();
    const size_t squad = SCR_PlayerSubSpawner::Instance()->players.size();
    ASSERT_GT(squad, 2u);
    play.AddCoin(10);
    bar.Pass(2);
    now_ += 60;
    SCR_Gameplay::State = GameState::VICTORY;
    SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
    EXPECT_EQ(figures("Victory/PopupClaim/Panel/RunFigures"),
              (std::vector<std::string>{"5", "17", "2:05", std::to_string(squad)}));
}

TEST_F(LooksTest, ARunsLengthReadsInMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* shown;
    } cases[] = {{0, "0:00"},   {7.9, "0:07"},   {60, "1:00"},
                 {125, "2:05"}, {3700, "61:40"}, {-3, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(SCR_RunSummary::FormatTime(c.seconds), c.shown) << c.seconds;
}

}  // namespace
