// The banner that tells the player their progress is not being kept: its line for each state of
// the store, gone while the store saves, readable and clear of the buttons on every phone shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/render/texture_atlas.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/game_menu.h"
#include "game/ui/save_warning.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/game_scene.h"
#include "tests/game/screens_fixture.h"

namespace {

using game_test::ScreensTest;

// A store whose state the test sets, as the engine's store would report a fault.
class StateStore : public eng::MemoryPrefStore {
  public:
    eng::StoreState state = eng::StoreState::Saving;
    eng::StoreState State() const override { return state; }
    eng::StoreStatus Status() const override { return {state, "", 0}; }
};

class SaveWarningTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        auto owned = std::make_unique<StateStore>();
        store_ = owned.get();
        eng::SetPrefs(std::move(owned));
    }
    eng::GameObject* Root() const { return world_->FindRoot("SaveWarning"); }
    SCR_SaveWarning& Warning() const { return *Root()->GetComponent<SCR_SaveWarning>(); }
    eng::GameObject* Banner() const { return Root()->Find("SaveWarningBanner"); }
    eng::ui::Text& Label() const {
        return *Banner()->Find("SaveWarningText")->GetComponent<eng::ui::Text>();
    }
    nlohmann::json Report() const {
        nlohmann::json report;
        game::FillReport(report);
        return report["store"];
    }

    StateStore* store_ = nullptr;
};

TEST_F(SaveWarningTest, EachFaultShowsItsLineForAsLongAsItLasts) {
    struct Case {
        eng::StoreState state;
        const char* line;
    };
    const Case cases[] = {
        {eng::StoreState::DiskFull, "Progress can't be saved: the disk is full"},
        {eng::StoreState::OtherGame, "Progress can't be saved: the game is open in another window"},
        {eng::StoreState::ReadOnly, "Progress can't be saved: the save file is read-only"},
        {eng::StoreState::Unreadable, "Saved progress can't be read: playing without saving"},
        {eng::StoreState::WriteFailing, "Progress can't be saved right now: trying again"},
        {eng::StoreState::Saving, ""},
    };
    EXPECT_FALSE(Banner()->ActiveSelf()) << "nothing to say while the store saves";
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::StoreStateName(c.state));
        store_->state = c.state;
        Frames(1);
        EXPECT_EQ(Banner()->ActiveSelf(), *c.line != '\0');
        EXPECT_EQ(Warning().Shown(), c.line);
        EXPECT_EQ(Report()["warning"], c.line);
        EXPECT_EQ(Report()["state"], eng::StoreStateName(c.state));
        std::string label = Label().text;
        std::replace(label.begin(), label.end(), '\n', ' ');
        if (*c.line) {
            EXPECT_EQ(label, c.line);
        }
    }
    // Over every screen, the play screen's as well as the menu's.
    store_->state = eng::StoreState::DiskFull;
    SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    Frames(60);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Play");
    EXPECT_TRUE(Banner()->ActiveInHierarchy());
}

// Measured with the game's own font: the widest row fits the screen at a size a player reads
// (at least 14 pixels), and the banner's bottom stays above the menu's shop button and the
// result screens' "No thanks" (their tops in canvas units: 280 and 474 from the bottom).
TEST_F(SaveWarningTest, TheLineFitsEveryPhoneShapeAndLeavesTheButtonsBelowFree) {
    auto font = eng::Font::Load(DUSK_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(font);
    eng::TextureAtlas atlas;
    const eng::ui::RectTransform* shop = SCR_UIDirector::MenuState()
                                             ->GetGameObject()
                                             ->Find("SafeArea/BtnShop")
                                             ->GetComponent<eng::ui::RectTransform>();
    store_->state = eng::StoreState::OtherGame;  // the longest line
    struct Shape {
        int width, height;
        int rows;
    };
    for (const Shape shape :
         {Shape{360, 640, 2}, Shape{412, 915, 2}, Shape{768, 1024, 2}, Shape{640, 360, 1}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        eng::Input::SetScreenSize(shape.width, shape.height);
        Frames(1);
        const eng::ui::Text& label = Label();
        const float pixelsPerUnit = static_cast<float>(shape.height) / 2048.0f;
        const int pixelSize = static_cast<int>(label.fontSize * pixelsPerUnit + 0.5f);
        EXPECT_GE(pixelSize, 14);
        std::istringstream rows(label.text);
        std::string row;
        int count = 0;
        while (std::getline(rows, row)) {
            ++count;
            EXPECT_LE(font->LineWidth(row, pixelSize, atlas), static_cast<float>(shape.width) - 8)
                << row;
        }
        EXPECT_EQ(count, shape.rows);
        const eng::Rect banner = eng::ui::RectOf(*Banner());
        EXPECT_GE(banner.y, shop->CanvasRect().y + shop->CanvasRect().height);
        EXPECT_GE(banner.y, 474.0f);
        EXPECT_LE(banner.y + banner.height, 2048.0f * 0.6f)
            << "kept in the lower part of the screen";
    }
}

}  // namespace
