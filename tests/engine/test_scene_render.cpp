// Rendering through scene components, on the CPU side only (no GL): which sprites the render
// system submits, in what order, and the camera's screen mapping.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/effects.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/widgets.h"

namespace eng {
namespace {

Image White() {
    return Image{2, 2, std::vector<uint8_t>(16, 255), "white", 0};
}

Sprite Whole(const Image& image) {
    return Sprite{&image, 0, 0, image.width, image.height, {0.5f, 0.5f}, 2.0f, image.path};
}

class SceneRender : public testing::Test {
  protected:
    void SetUp() override { Input::SetScreenSize(100, 200); }
    SpriteRenderer* AddSprite(const std::string& name, Vec3 pos, const char* layer = "Default") {
        GameObject* o = world_.CreateObject(name);
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetEulerAngles({90, 0, 0});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = &sprite_;
        s->SetSortingLayerName(layer);
        return s;
    }
    RenderSystem& System() { return world_.System<RenderSystem>(); }

    Image image_ = White();
    Sprite sprite_ = Whole(image_);
    World world_;
};

TEST_F(SceneRender, DrawsOnlyLiveSpriteRenderersWithoutAGpu) {
    AddSprite("a", {0, 0, 0});
    SpriteRenderer* off = AddSprite("b", {1, 0, 0});
    SpriteRenderer* gone = AddSprite("c", {2, 0, 0});
    GameObject* hidden = AddSprite("d", {3, 0, 0})->GetGameObject();
    off->SetEnabled(false);
    hidden->SetActive(false);
    Destroy(gone->GetGameObject());
    world_.Frame(1.0f / 60.0f);  // the destroy lands at the end of this frame
    world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(System().SpriteCount(), 1u);
    EXPECT_EQ(System().Stats().worldQuads, 1);
    EXPECT_EQ(System().Stats().drawCalls, 0) << "no GL without a device";
    hidden->SetActive(true);
    world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(System().Stats().worldQuads, 2);
}

TEST_F(SceneRender, SortingLayerByNameDrawsOverTheEarlierLayer) {
    System().SetLayers(SortingLayers({"Default", "Character"}));
    SpriteRenderer* front = AddSprite("front", {0, 0, 0}, "Character");
    SpriteRenderer* back = AddSprite("back", {0, 5, 0});  // higher, but in the earlier layer
    EXPECT_EQ(front->SortingLayerId(), 1);
    front->color = {1, 0, 0, 1};
    back->color = {0, 0, 1, 1};
    world_.Frame(1.0f / 60.0f);
    const auto& v = System().GetRenderer().FrameVertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, PackPremultiplied(back->color));
    EXPECT_EQ(v[4].color, PackPremultiplied(front->color));
}

TEST_F(SceneRender, MainCameraMapsScreenAndWorld) {
    GameObject* first = world_.CreateObject("Main Camera");
    first->GetTransform().SetPosition({3, 10, 7});
    first->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* second = world_.CreateObject("Other");
    second->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first->GetComponent<Camera>());
    // 100 x 200 pixels show 5 x 10 units around (3, 7).
    EXPECT_EQ(Camera::Main()->WorldToScreen({3, 7}), Vec2(50, 100));
    EXPECT_EQ(Camera::Main()->ScreenToWorld({100, 0}), Vec2(5.5f, 2));
    first->SetActive(false);
    EXPECT_EQ(Camera::Main(), second->GetComponent<Camera>());
    Destroy(second);
    world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(SceneRender, TrailClearsAndBurstEmitsAtTheObject) {
    GameObject* o = world_.CreateObject("bullet");
    auto* trail = o->AddComponent<TrailEffect>();
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->params.sprite = &sprite_;
    for (int i = 0; i < 5; ++i) {  // within the view (x -2.5 .. 2.5): off it nothing is drawn
        o->GetTransform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
        world_.Frame(1.0f / 60.0f);
    }
    EXPECT_GT(trail->trail.PointCount(), 1u);
    EXPECT_GT(System().Stats().worldQuads, 0);
    trail->Clear();
    EXPECT_EQ(trail->trail.PointCount(), 0u);
    burst->Emit(7);
    EXPECT_EQ(burst->particles.Count(), 7u);
    world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(System().Stats().worldQuads, 7) << "one point after a clear makes no ribbon yet";
}

TEST_F(SceneRender, AnimatorDrivesSpriteRenderersAndImages) {
    Image other = White();
    Sprite second = Whole(other);
    auto clip = std::make_shared<Clip>("Blink", 1.0f);
    clip->SpriteKeys("Body", {{0, &sprite_}, {0.5f, &second}})
        .AlphaKeys("Body", {{0, 1}, {1, 0}})
        .AlphaKeys("Icon", {{0, 1}, {1, 0}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Blink", clip);
    GameObject* root = world_.CreateObject("root");
    auto* body = root->CreateChild("Body")->AddComponent<SpriteRenderer>();
    body->color = {0.5f, 0.5f, 0.5f, 1};
    auto* icon = root->CreateChild("Icon")->AddComponent<ui::Image>();
    root->AddComponent<Animator>(ctrl);
    for (int i = 0; i < 36; ++i)
        world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(body->sprite, &second);
    EXPECT_NEAR(body->color.a, 0.4f, 1e-3f);
    EXPECT_EQ(body->color.r, 0.5f) << "alpha keeps the colour";
    EXPECT_NEAR(icon->color.a, 0.4f, 1e-3f);
}

struct Overlay : Component {
    void OnGUI() { ui::Gui::Label({0, 0, 100, 50}, "FPS 60"); }
};

TEST_F(SceneRender, ImmediateLabelsDrawAfterTheWorldEachFrameTheyAreAskedFor) {
    auto font = Font::Load(DUSK_RESOURCES_DIR "/Fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(font);
    ui::SetDefaultFont(font);
    AddSprite("a", {0, 0, 0});
    auto* overlay = world_.CreateObject("overlay")->AddComponent<Overlay>();
    world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(System().Stats().uiQuads, 5) << "one quad per inked glyph";
    EXPECT_EQ(ui::Gui::PendingLabels(), 0u);
    overlay->SetEnabled(false);
    world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(System().Stats().uiQuads, 0);
    ui::SetDefaultFont(nullptr);
}

}  // namespace
}  // namespace eng
