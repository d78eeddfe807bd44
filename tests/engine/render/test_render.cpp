// Pixel tests of the renderer: known sprites, text and UI images land on known pixels, in a
// real GLES2 context (tests/engine/render/gl_fixture.h).
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/engine/render/test_images.h"

namespace eng {
namespace {

using test::kBlack;
using test::kViewport;
using test::Rgba;

constexpr glm::vec3 kFlat(90.0f, 0.0f, 0.0f);
const Rgba kRed(255, 0, 0, 255);
const Rgba kGreen(0, 255, 0, 255);
const Rgba kBlue(0, 0, 255, 255);

class RenderTest : public test::GlPixelTest {
  protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        ASSERT_EQ(window_->DrawableSize(), kViewport);
        renderer_ = std::make_unique<Renderer>();
    }
    void TearDown() override {
        if (renderer_) renderer_->ReleaseGpu();
    }

    void Begin(glm::vec2 cameraPos = {0, 0}) {
        CameraView camera;
        camera.position = cameraPos;
        camera.size = 5.0f;
        renderer_->BeginFrame(kViewport, camera);
    }
    void Draw(const Sprite& sprite, glm::vec3 pos, glm::vec3 euler = kFlat, int layer = 0,
              int order = 0, bool flip = false, Color color = {}) {
        SpriteDraw d;
        d.sprite = &sprite;
        d.transform = test::Transform(pos, euler);
        d.sortingLayer = layer;
        d.orderInLayer = order;
        d.flipX = flip;
        d.color = color;
        renderer_->DrawSprite(d);
    }
    void Finish() {
        renderer_->EndFrame();
        ReadBack();
    }

    std::unique_ptr<Renderer> renderer_;
};

// A 1 x 1 world unit square, left half blue and right half red (local -x blue, +x red).
Image HalvesImage() {
    return test::MakeImage(
        8, 8, [](int x, int) { return x < 4 ? kBlue : kRed; }, "halves");
}

TEST_F(RenderTest, SpriteAtCameraPositionIsCentred) {
    Image image = test::SolidImage(4, 4, Rgba(255, 255, 255, 255), "white");
    Sprite sprite = test::WholeSprite(image, 4.0f);  // 1 unit = 20 pixels
    Begin({3.0f, 7.0f});
    Draw(sprite, {3.0f, 0.0f, 7.0f});
    Finish();
    EXPECT_EQ(InkBox(), glm::ivec4(40, 90, 59, 109));
}

TEST_F(RenderTest, PivotAndMovingTheCameraShiftTheSprite) {
    Image image = test::SolidImage(4, 4, Rgba(255, 255, 255, 255), "white");
    // Pivot at the bottom-left corner: the sprite grows right and up from its position.
    Sprite sprite = test::WholeSprite(image, 4.0f, {0.0f, 0.0f});
    Begin({-1.0f, 0.0f});
    Draw(sprite, {0.0f, 0.0f, 1.0f});
    Finish();
    EXPECT_EQ(InkBox(), glm::ivec4(70, 120, 89, 139));
}

struct TurnCase {
    glm::vec3 euler;
    bool flip;
    glm::ivec2 redSide;  // where the sprite's red (+x) half shows on screen
};

class RenderTurnTest : public RenderTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RenderTurnTest, LocalXLandsWhereTheRotationSays) {
    Image image = HalvesImage();
    Sprite sprite = test::WholeSprite(image, 8.0f);
    Begin();
    Draw(sprite, {0, 0, 0}, GetParam().euler, 0, 0, GetParam().flip);
    Finish();
    glm::ivec2 centre = kViewport / 2;
    glm::ivec2 side = GetParam().redSide * 6;
    EXPECT_EQ(At(centre.x + side.x, centre.y + side.y), kRed);
    EXPECT_EQ(At(centre.x - side.x, centre.y - side.y), kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Rotations, RenderTurnTest,
    ::testing::Values(TurnCase{{90, 0, 0}, false, {1, 0}},    // flat: +x to the right
                      TurnCase{{90, 0, 90}, false, {0, 1}},   // +x points up the screen
                      TurnCase{{90, 90, 0}, false, {0, -1}},  // turned right: +x down
                      TurnCase{{90, 180, 0}, false, {-1, 0}},
                      TurnCase{{90, 0, 0}, true, {-1, 0}},  // flip mirrors
                      TurnCase{{90, 0, 90}, true, {0, -1}}),
    [](const ::testing::TestParamInfo<TurnCase>& param_info) {
        const TurnCase& c = param_info.param;
        auto deg = [](float v) { return std::to_string(static_cast<int>(v)); };
        return "Euler_" + deg(c.euler.x) + "_" + deg(c.euler.y) + "_" + deg(c.euler.z) +
               (c.flip ? "_flipped" : "");
    });

struct SortCase {
    const char* name;
    int layerA, orderA;
    float heightA;
    int layerB, orderB;
    float heightB;
    bool aOnTop;  // A is submitted first
};

class RenderSortTest : public RenderTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(RenderSortTest, FrontSpriteCoversTheOther) {
    const SortCase& c = GetParam();
    Image red = test::SolidImage(4, 4, kRed, "red");
    Image green = test::SolidImage(4, 4, kGreen, "green");
    Sprite a = test::WholeSprite(red, 4.0f), b = test::WholeSprite(green, 4.0f);
    Begin();
    Draw(a, {0, c.heightA, 0}, kFlat, c.layerA, c.orderA);
    Draw(b, {0, c.heightB, 0}, kFlat, c.layerB, c.orderB);
    Finish();
    EXPECT_EQ(At(50, 100), c.aOnTop ? kRed : kGreen) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSortTest,
    ::testing::Values(SortCase{"higher layer covers lower", 2, 0, 0, 1, 0, 0, true},
                      SortCase{"layer beats order", 1, -5, 0, 0, 9, 5, true},
                      SortCase{"higher order covers lower", 0, 3, 0, 0, 2, 0, true},
                      SortCase{"order beats height", 0, 3, 0, 0, 2, 9, true},
                      SortCase{"larger height covers smaller", 0, 0, 1.5f, 0, 0, 1.0f, true},
                      SortCase{"negative heights sort too", 0, 0, -1.0f, 0, 0, -2.0f, true},
                      SortCase{"ties keep submission order", 0, 0, 0, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<SortCase>& param_info) {
        std::string name = param_info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(RenderTest, TextLabelInksInsideItsRectangleOnTheAlignedSide) {
    auto font = Font::Load(DUSK_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
    ASSERT_NE(font, nullptr);
    // Canvas is 1024 x 2048 here: 0.1 pixel per canvas unit... times 100/1024 sideways.
    const Rect rect{100, 800, 824, 400};  // pixels x 10..90, y 78..117
    struct Case {
        HAlign h;
        VAlign v;
    };
    for (Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle},
                   Case{HAlign::Right, VAlign::Bottom}}) {
        Begin();
        UiText t;
        t.font = font.get();
        t.text = "Hi";
        t.rect = rect;
        t.size = 160;  // 16 pixels
        t.hAlign = c.h;
        t.vAlign = c.v;
        renderer_->DrawUiText(t);
        Finish();
        glm::ivec4 ink = InkBox();
        SCOPED_TRACE(static_cast<int>(c.h));
        ASSERT_GE(ink.x, 10);
        EXPECT_GE(ink.y, 78);
        EXPECT_LE(ink.z, 89);
        EXPECT_LE(ink.w, 117);
        EXPECT_GT(ink.z - ink.x, 8);  // two letters of real width
        int mid_x = (ink.x + ink.z) / 2, mid_y = (ink.y + ink.w) / 2;
        switch (c.h) {
            case HAlign::Left:
                EXPECT_LT(ink.x, 13);
                break;
            case HAlign::Center:
                EXPECT_NEAR(mid_x, 50, 2);
                break;
            case HAlign::Right:
                EXPECT_GT(ink.z, 86);
                break;
        }
        switch (c.v) {
            case VAlign::Top:
                EXPECT_GT(ink.w, 112);
                break;
            case VAlign::Middle:
                EXPECT_NEAR(mid_y, 97, 2);
                break;
            case VAlign::Bottom:
                EXPECT_LT(ink.y, 83);
                break;
        }
    }
}

TEST_F(RenderTest, FilledImageCoversOnlyItsShareFromTheLeft) {
    Image image = HalvesImage();
    Sprite sprite = test::WholeSprite(image, 8.0f);
    Begin();
    UiImage ui;
    ui.sprite = &sprite;
    ui.rect = {0, 0, renderer_->CanvasSize().x, Renderer::kCanvasHeight};
    ui.fillAmount = 0.25f;
    renderer_->DrawUiImage(ui);
    Finish();
    EXPECT_EQ(InkBox(), glm::ivec4(0, 0, 24, 199));
    // Cropped, not squeezed: the quarter shown is the image's blue left part.
    EXPECT_EQ(At(12, 100), kBlue);
}

TEST_F(RenderTest, UiDrawsOverTheWorldInSubmissionOrder) {
    Image red = test::SolidImage(4, 4, kRed, "red");
    Sprite sprite = test::WholeSprite(red, 0.1f);  // far larger than the view
    Begin();
    UiImage first;
    first.rect = {0, 0, 512, 2048};
    first.color = {0, 1, 0, 1};
    renderer_->DrawUiImage(first);
    UiImage second = first;
    second.rect = {256, 0, 512, 2048};
    second.color = {0, 0, 1, 1};
    renderer_->DrawUiImage(second);
    Draw(sprite, {0, 0, 0}, kFlat, 30000, 30000);  // submitted last, still under the UI
    Finish();
    EXPECT_EQ(At(10, 100), kGreen);
    EXPECT_EQ(At(40, 100), kBlue);
    EXPECT_EQ(At(90, 100), kRed);
}

TEST_F(RenderTest, FramesPastTheSixteenBitIndexRangeDrawEverySprite) {
    Image white = test::SolidImage(4, 4, Rgba(255, 255, 255, 255), "white");
    Image red = test::SolidImage(4, 4, kRed, "red");
    Sprite small = test::WholeSprite(white, 400.0f);  // 0.01 units: under a pixel
    Sprite last = test::WholeSprite(red, 4.0f);
    Begin();
    for (int i = 0; i < 40000; ++i)
        Draw(small, {-2.0f, 0, -4.0f});
    Draw(last, {1.5f, 0, 3.5f});
    Finish();
    EXPECT_EQ(renderer_->Stats().drawCalls, 3);  // 40001 quads need three 16-bit ranges
    EXPECT_EQ(At(80, 170), kRed);
}

// The vertex buffers take turns from frame to frame and keep their stores: a frame far larger or
// smaller than the last one its buffer held must still draw its own sprites, and nothing of a
// frame before.
TEST_F(RenderTest, EachFrameDrawsItsOwnVerticesWhateverTheBuffersHeldBefore) {
    Image white = test::SolidImage(4, 4, Rgba(255, 255, 255, 255), "white");
    Image red = test::SolidImage(4, 4, kRed, "red");
    Sprite speck = test::WholeSprite(white, 400.0f);  // under a pixel, off the marked spots
    Sprite mark = test::WholeSprite(red, 4.0f);       // 1 unit = 20 pixels
    const int specks[] = {0, 3000, 1, 9000, 2, 200, 20000, 0};
    for (size_t frame = 0; frame < std::size(specks); ++frame) {
        SCOPED_TRACE(frame);
        Begin();
        for (int i = 0; i < specks[frame]; ++i)
            Draw(speck, {-1.0f, 0, -4.0f});
        // Odd frames mark the left of the screen, even ones the right.
        const float x = frame % 2 == 0 ? 2.0f : -2.0f;
        Draw(mark, {x, 0, 0});
        Finish();
        EXPECT_EQ(At(frame % 2 == 0 ? 90 : 10, 100), kRed);
        EXPECT_EQ(At(frame % 2 == 0 ? 10 : 90, 100), kBlack);
    }
}

TEST_F(RenderTest, ScreenshotFlipsRowsSoTheTopComesFirst) {
    Image red = test::SolidImage(4, 4, kRed, "red");
    Sprite sprite = test::WholeSprite(red, 4.0f, {0.5f, 1.0f});  // hangs down from the top
    Begin();
    Draw(sprite, {0, 0, 5.0f});
    Finish();
    ASSERT_EQ(pixels_.size(), static_cast<size_t>(kViewport.x * kViewport.y * 4));
    EXPECT_EQ(pixels_[static_cast<size_t>(50 * 4)], 255);  // row 0 is the screen's top
    EXPECT_EQ(At(50, 0), kBlack);
}

}  // namespace
}  // namespace eng
