// Pixel tests through the scene components: a camera, sprite renderers and widgets on scene
// objects, drawn by the render system into SDL's offscreen driver
// (tests/engine/render/gl_fixture.h).
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/engine/render/test_images.h"

namespace eng {
namespace {

using test::kBlack;
using test::kViewport;
using test::Rgba;

constexpr float kUnitsPerPixel = 2048.0f / kViewport.y;  // canvas units per pixel

class ComponentRenderTest : public test::GlPixelTest {
  protected:
    void SetUp() override {
        GlPixelTest::SetUp();
        Input::SetScreenSize(kViewport.x, kViewport.y);
        world_ = std::make_unique<World>();
        world_->System<RenderSystem>().UseGpu(true);
    }
    void TearDown() override {
        if (!world_) return;
        world_->System<RenderSystem>().GetRenderer().ReleaseGpu();
        world_.reset();
    }

    void DrawFrame() {
        world_->Frame(1.0f / 60.0f);
        ReadBack();
    }
    // A widget whose rectangle is given in screen pixels from the bottom left.
    GameObject* Widget(GameObject* canvas, glm::vec2 pixel, glm::vec2 size) {
        GameObject* o = world_->CreateObject("widget", canvas);
        auto* rt = o->AddComponent<ui::RectTransform>();
        rt->pivot = {0, 0};
        rt->Place({0, 0}, pixel * kUnitsPerPixel, size * kUnitsPerPixel);
        return o;
    }

    std::unique_ptr<World> world_;
};

TEST_F(ComponentRenderTest, SpriteRendererAtTheCameraPositionIsCentred) {
    Image image = test::SolidImage(4, 4, Rgba(255, 255, 255, 255), "white");
    Sprite sprite = test::WholeSprite(image, 4.0f);  // 1 unit = 20 pixels
    GameObject* cam = world_->CreateObject("Main Camera");
    cam->GetTransform().SetPosition({3, 10, 7});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* o = world_->CreateObject("thing");
    o->GetTransform().SetPosition({3, 0, 7});
    o->GetTransform().SetEulerAngles({90, 0, 0});
    o->AddComponent<SpriteRenderer>()->SetSprite(&sprite);
    DrawFrame();
    EXPECT_EQ(InkBox(), glm::ivec4(40, 90, 59, 109));

    // Moved by its parent: drawn with the object's full local-to-world matrix.
    GameObject* parent = world_->CreateObject("parent");
    parent->GetTransform().SetPosition({1, 0, 0});
    o->SetParent(parent, false);
    o->GetTransform().SetLocalPosition({3, 0, 7});
    DrawFrame();
    EXPECT_EQ(InkBox(), glm::ivec4(60, 90, 79, 109));
}

TEST_F(ComponentRenderTest, HalfFilledImageAndTextLandInTheirRectangles) {
    GameObject* canvas = world_->CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto* bar = Widget(canvas, {10, 20}, {50, 40})->AddComponent<ui::Image>();
    bar->fillAmount = 0.5f;
    DrawFrame();
    EXPECT_EQ(InkBox(), glm::ivec4(10, 20, 34, 59));
    bar->GetGameObject()->SetActive(false);

    auto font = Font::Load(DUSK_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(font);
    auto* text = Widget(canvas, {10, 100}, {80, 60})->AddComponent<ui::Text>();
    text->font = font.get();
    text->text = "Hi";
    text->fontSize = 300;  // about 29 pixels
    DrawFrame();
    glm::ivec4 ink = InkBox();
    ASSERT_NE(ink, glm::ivec4(-1));
    // Left and top aligned inside its rectangle [10, 90) x [100, 160).
    EXPECT_GE(ink.x, 10);
    EXPECT_LE(ink.x, 14);
    EXPECT_LE(ink.w, 159);
    EXPECT_GE(ink.w, 150);
    EXPECT_GE(ink.y, 100);
    EXPECT_LT(ink.z, 90);
}

}  // namespace
}  // namespace eng
