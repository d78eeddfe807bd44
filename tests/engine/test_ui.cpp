// The user interface without a display: anchored layout, hit testing and the click rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/headless/script.h"
#include "engine/scene_render/render_system.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace eng::ui {
namespace {

// 512 x 1024 pixels: the canvas is 1024 x 2048 units, two units a pixel.
constexpr int kScreenW = 512, kScreenH = 1024;

// Exact comparison without a tolerance, so expected layouts should use numbers that come out exact
// in float, such as halves and quarters.
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// One row of the layout table. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // inside a parent at (100, 200) sized 400 x 600
};

class UiLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(UiLayout, ResolvesInsideTheParent) {
    const LayoutCase& c = GetParam();
    World world;
    RectTransform* rt = world.CreateObject("w")->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    // The parent's rectangle is passed in, so the layout is tested with no canvas or screen size
    // involved.
    Rect r = rt->Resolve({100, 200, 400, 600});
    EXPECT_TRUE(SameRect(r, c.expected)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayout,
    testing::Values(
        LayoutCase{"CentredFixedSize",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {250, 475, 100, 50}},
        LayoutCase{"BottomLeftPivotOffset",
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {10, 20},
                   {100, 50},
                   {110, 220, 100, 50}},
        LayoutCase{
            "TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {390, 740, 100, 50}},
        LayoutCase{"StretchWithInset",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -40},
                   {110, 220, 380, 560}},
        LayoutCase{"StretchAcrossTheTopBand",
                   {0, 0.75f},
                   {1, 1},
                   {0.5f, 1},
                   {0, 0},
                   {0, 0},
                   {100, 650, 400, 150}}),
    [](const auto& p) { return std::string(p.param.name); });

// Gives each test a world with one canvas and helpers to place widgets and tap them. Widgets are
// placed in canvas units but taps are in pixels, half as many: a widget at (500, 1000) is tapped
// at (250, 500).
class UiTest : public testing::Test {
  protected:
    void SetUp() override {
        // Input keeps its state outside the world, so a pointer or screen size left by another
        // test would carry over without the resets here and in TearDown.
        Input::Reset();
        Input::SetScreenSize(kScreenW, kScreenH);
        canvas_ = world_.CreateObject("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override { Input::Reset(); }

    // A widget placed by its centre and size in canvas units from the canvas's bottom left.
    GameObject* Widget(const std::string& name, Vec2 centre, Vec2 size,
                       GameObject* parent = nullptr) {
        GameObject* o = world_.CreateObject(name, parent ? parent : canvas_);
        o->AddComponent<RectTransform>()->Place({0, 0}, centre, size);
        o->AddComponent<Image>();
        return o;
    }
    Button* CountingButton(const std::string& name, Vec2 centre, Vec2 size, int* clicks,
                           GameObject* parent = nullptr) {
        Button* b = Widget(name, centre, size, parent)->AddComponent<Button>();
        // The listener copies the pointer, so the counter has to outlive the frames in which the
        // button can be clicked.
        b->AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Frame() { world_.Frame(1.0f / 60.0f); }
    // A press this frame and a release the next, at pixel positions.
    void Tap(Vec2 down, Vec2 up) {
        // Press and release go into separate frames, each opened by BeginFrame before its input is
        // fed and closed by the world's step, which lets the UI act on it.
        Input::BeginFrame();
        Input::Press(down);
        Frame();
        Input::BeginFrame();
        Input::MoveTo(up);
        Input::Release(up);
        Frame();
    }
    void Tap(Vec2 at) { Tap(at, at); }

    World world_;
    // Owned by the world; the fixture only keeps the pointer.
    GameObject* canvas_ = nullptr;
};

TEST_F(UiTest, CanvasFollowsTheScreenAndNestedRectsResolveThroughParents) {
    EXPECT_EQ(CanvasSize(), Vec2(1024, 2048));
    GameObject* panel = Widget("Panel", {512, 1024}, {400, 400});
    GameObject* child = world_.CreateObject("Child", panel);
    auto* rt = child->AddComponent<RectTransform>();
    rt->Stretch(50);
    // The panel's lower left corner is (512 - 200, 1024 - 200) = (312, 824). An inset of 50 on
    // each side gives (362, 874) and leaves 400 - 100 = 300 each way.
    EXPECT_TRUE(SameRect(rt->CanvasRect(), {362, 874, 300, 300}));

    // Moving it under another panel keeping its local layout: it now fills the new parent.
    GameObject* other = Widget("Other", {200, 200}, {200, 200});
    child->SetParent(other, false);
    // The same inset of 50 inside the new parent, which starts at (100, 100) and is 200 wide: 150
    // and 200 - 100 = 100. No frame has run, so the rectangle is worked out when asked for.
    EXPECT_TRUE(SameRect(rt->CanvasRect(), {150, 150, 100, 100}));
    EXPECT_EQ(canvas_->Find("Other/Child"), child);

    Input::SetScreenSize(1024, 1024);  // a square screen widens the canvas
    // The height stays at 2048 units and the width follows the screen's shape: 2048 * 1024 / 1024,
    // where the tall screen gave 2048 * 512 / 1024 = 1024.
    EXPECT_EQ(CanvasSize(), Vec2(2048, 2048));
}

TEST_F(UiTest, TapClicksTheTopmostButtonOnly) {
    int below = 0, above = 0;
    CountingButton("Below", {500, 1000}, {400, 400}, &below);
    CountingButton("Above", {600, 1000}, {400, 400}, &above);
    // In canvas units the lower button covers x from 300 to 700 and the upper from 400 to 800.
    // This tap falls at x = 300, right on the lower one's left edge, so the edge has to count as
    // inside.
    Tap({300 / 2, 1000 / 2});  // only the lower button there
    Tap({650 / 2, 1000 / 2});  // both overlap: the later sibling is on top
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(UiTest, ClickNeedsTheReleaseOverTheSameButton) {
    int a = 0, b = 0;
    CountingButton("A", {200, 1000}, {200, 200}, &a);
    CountingButton("B", {800, 1000}, {200, 200}, &b);
    Tap({100, 500}, {400, 500});  // pressed on A, slid to B
    // Pixel (100, 600) is (200, 1200) in canvas units, above A's top edge at 1100.
    Tap({100, 500}, {100, 600});  // slid off A onto nothing
    EXPECT_EQ(a + b, 0);
    Tap({400, 500});
    EXPECT_EQ(b, 1);
}

TEST_F(UiTest, DisabledOrNonInteractableButtonsGetNoClickAndBlockTheOneBelow) {
    int below = 0, top = 0;
    CountingButton("Below", {500, 1000}, {400, 400}, &below);
    Button* b = CountingButton("Top", {500, 1000}, {400, 400}, &top);
    b->interactable = false;
    Tap({250, 500});
    b->interactable = true;
    // Only the button component is turned off; its image stays enabled and still covers the button
    // below. Interactable is set back first, so each tap tests one cause.
    b->SetEnabled(false);
    Tap({250, 500});
    EXPECT_EQ(top, 0);
    EXPECT_EQ(below, 0) << "the top graphic still catches the press";
    b->SetEnabled(true);
    Tap({250, 500});
    EXPECT_EQ(top, 1);
}

TEST_F(UiTest, CanvasGroupsTurnOffOrLetThrough) {
    int below = 0, inGroup = 0;
    CountingButton("Below", {500, 1000}, {400, 400}, &below);
    // Created after the lower button, so the screen and what it holds lie on top of it.
    GameObject* screen = world_.CreateObject("Screen", canvas_);
    auto* group = screen->AddComponent<CanvasGroup>();
    CountingButton("Inside", {500, 1000}, {400, 400}, &inGroup, screen);

    group->interactable = false;
    Tap({250, 500});
    EXPECT_EQ(inGroup + below, 0) << "a non-interactable group still blocks";

    // Interactable is still false here, so letting the press through depends on this flag alone.
    group->blocksRaycasts = false;
    Tap({250, 500});
    EXPECT_EQ(inGroup, 0);
    EXPECT_EQ(below, 1) << "a group that does not block lets the press through";

    screen->SetActive(false);
    // Both flags are put back, which leaves inactivity as the only reason the press can pass.
    group->interactable = group->blocksRaycasts = true;
    Tap({250, 500});
    EXPECT_EQ(below, 2) << "an inactive screen takes no press";
}

TEST_F(UiTest, ALabelPassesItsPressToItsButtonAndTheGameStillSeesThePointer) {
    int clicks = 0;
    Button* b = CountingButton("Play", {500, 1000}, {400, 200}, &clicks);
    GameObject* label = world_.CreateObject("Label", b->GetGameObject());
    // Stretched over the whole button, so the label and not the button's own image is the topmost
    // graphic under the pointer.
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "PLAY";
    // Written out instead of using Tap, because the pressed state has to be looked at between the
    // press and the release.
    Input::BeginFrame();
    Input::Press({250, 500});
    Frame();
    EXPECT_TRUE(Input::PointerDown()) << "the UI never eats the game's pointer";
    EXPECT_TRUE(b->IsPressed());
    Input::BeginFrame();
    Input::Release({250, 500});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(UiTest, LooksFollowTheState) {
    int clicks = 0;
    Button* b = CountingButton("Play", {500, 1000}, {400, 200}, &clicks);
    // With a white image the expected vertex colour in each state is simply that state's colour.
    b->GetComponent<Image>()->color = {1, 1, 1, 1};
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->disabledColor = {1, 1, 1, 0.25f};
    const Renderer& r = world_.System<RenderSystem>().GetRenderer();
    // Reads the latest frame's first vertex at each call. The button is the only widget, so that
    // vertex is its own, and at() throws if nothing was drawn.
    auto drawn = [&] { return r.FrameVertices().at(0).color; };
    Frame();
    EXPECT_EQ(drawn(), PackPremultiplied({1, 1, 1, 1}));
    Input::BeginFrame();
    Input::Press({250, 500});
    Frame();
    EXPECT_EQ(drawn(), PackPremultiplied(b->pressedColor));
    Input::BeginFrame();
    Input::Release({250, 500});
    // Turned off after the release is fed but before the frame handles it, so the click has to be
    // judged by the state at that moment.
    b->interactable = false;
    Frame();
    EXPECT_EQ(drawn(), PackPremultiplied(b->disabledColor));
    EXPECT_EQ(clicks, 0) << "turned off before the release";
}

TEST_F(UiTest, ToggleFlipsAndTellsListenersOfChangesOnly) {
    Toggle* t = Widget("Sound", {500, 1000}, {200, 200})->AddComponent<Toggle>();
    GameObject* tick = world_.CreateObject("Tick", t->GetGameObject());
    t->checkmark = tick->AddComponent<Image>();
    t->offGraphic = world_.CreateObject("Cross", t->GetGameObject())->AddComponent<Image>();
    // The graphics were attached by plain assignment; it takes a frame for the toggle to bring
    // them in line with its value.
    Frame();
    EXPECT_FALSE(t->checkmark->Enabled()) << "the tick shows the value from the first frame";
    EXPECT_TRUE(t->offGraphic->Enabled());
    std::vector<bool> seen;
    t->onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    Tap({250, 500});
    EXPECT_TRUE(t->checkmark->Enabled());
    EXPECT_FALSE(t->offGraphic->Enabled()) << "the off look is hidden under the on look";
    Tap({250, 500});  // the tick covers the toggle now and passes the press on
    // The second tap has already turned it off, so this sets the value it has and must not add a
    // third entry.
    t->SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(t->checkmark->Enabled());
    EXPECT_TRUE(t->offGraphic->Enabled());
}

TEST_F(UiTest, LocateWidgetGivesTheCentreOfActiveWidgetsInPixels) {
    GameObject* w = Widget("Shop", {300, 400}, {100, 100});
    ASSERT_TRUE(LocateWidget("Shop").has_value());
    // The centre (300, 400) in canvas units, halved into pixels.
    EXPECT_EQ(*LocateWidget("Shop"), Vec2(150, 200));
    w->SetActive(false);
    EXPECT_FALSE(LocateWidget("Shop").has_value());
    EXPECT_FALSE(LocateWidget("Missing").has_value());
}

TEST_F(UiTest, AScriptedTapByNameClicksThatButton) {
    int clicks = 0;
    CountingButton("Play", {700, 300}, {200, 100}, &clicks);
    std::string error;
    auto events = ParseScript("0.05 tap Play\n", &error);
    ASSERT_TRUE(events.has_value());
    ScriptPlayer player(std::move(*events));
    // The script gives only a widget's name; the locator turns it into the pixel position to
    // press.
    player.SetWidgetLocator(LocateWidget);
    for (int i = 0; i < 10; ++i) {
        // The same order as in Tap: open the input frame, feed it, then step the world. Ten frames
        // reach 0.15 s, past the tap's time of 0.05 s.
        Input::BeginFrame();
        player.Feed(Time::UnscaledNow());
        Frame();
    }
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(clicks, 1);
}

// The back key in a script: down for the one frame it is due, refused under any other name.
TEST_F(UiTest, AScriptedKeyGoesDownForItsFrameOnly) {
    std::string error;
    EXPECT_FALSE(ParseScript("0.5 key space\n", &error).has_value());
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(ParseScript("0.5 key\n", &error).has_value());
    auto events = ParseScript("# two taps of the key\n0.05 key escape\n0.1 key escape\n", &error);
    ASSERT_TRUE(events.has_value()) << error;
    ScriptPlayer player(std::move(*events));
    std::vector<bool> down;
    for (int i = 0; i < 8; ++i) {
        Input::BeginFrame();
        player.Feed(Time::UnscaledNow());
        // Read between the feed and the world's step. The script has no line to let the key go, so
        // the false values after each true show that a key press lasts one frame.
        down.push_back(Input::KeyDown(Key::Escape));
        Frame();
    }
    // Frames at 0, 1/60, ... : the first key is due at the fourth, the second at the seventh.
    EXPECT_EQ(down, (std::vector<bool>{false, false, false, true, false, false, true, false}));
    EXPECT_TRUE(player.Finished());
}

TEST_F(UiTest, DrawsInHierarchyOrderWithGroupAlphaAndLabelsLast) {
    GameObject* screen = world_.CreateObject("Screen", canvas_);
    // Both widgets are opaque themselves, so the 0.5 in their drawn colours can only come from the
    // group above them.
    screen->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* back = Widget("Back", {500, 1000}, {400, 400}, screen);
    back->GetComponent<Image>()->color = {1, 0, 0, 1};
    Widget("Front", {500, 1000}, {200, 200}, screen)->GetComponent<Image>()->color = {0, 0, 1, 1};
    Frame();
    const Renderer& r = world_.System<RenderSystem>().GetRenderer();
    ASSERT_EQ(r.Stats().uiQuads, 2);
    // Premultiplied colours: the red one first, both at half alpha.
    const auto& v = r.FrameVertices();
    // Four vertices to a quad, so the first widget's begin at index 0 and the second's at 4.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, PackPremultiplied({1, 0, 0, 0.5f}));
    EXPECT_EQ(v[4].color, PackPremultiplied({0, 0, 1, 0.5f}));
    EXPECT_EQ(Gui::PendingLabels(), 0u);

    // A canvas nested in another draws once, as part of the outer tree.
    GameObject* inner = world_.CreateObject("Inner", screen);
    inner->AddComponent<Canvas>();
    Widget("Badge", {100, 100}, {10, 10}, inner);
    Frame();
    // The two earlier quads and the badge. If the inner canvas were also drawn as a root of its
    // own, the badge would count twice and make it 4.
    EXPECT_EQ(r.Stats().uiQuads, 3);
}

}  // namespace
}  // namespace eng::ui
