// Rendering through scene components, on the CPU side only (no GL): which sprites the render
// system submits, in what order, and the camera's screen mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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
#include "tests/engine/same_frame.h"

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
        s->SetSprite(&sprite_);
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
    front->SetColor({1, 0, 0, 1});
    back->SetColor({0, 0, 1, 1});
    world_.Frame(1.0f / 60.0f);
    const auto& v = System().GetRenderer().FrameVertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, PackPremultiplied(back->GetColor()));
    EXPECT_EQ(v[4].color, PackPremultiplied(front->GetColor()));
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
    body->SetColor({0.5f, 0.5f, 0.5f, 1});
    auto* icon = root->CreateChild("Icon")->AddComponent<ui::Image>();
    root->AddComponent<Animator>(ctrl);
    for (int i = 0; i < 36; ++i)
        world_.Frame(1.0f / 60.0f);
    EXPECT_EQ(body->GetSprite(), &second);
    EXPECT_NEAR(body->GetColor().a, 0.4f, 1e-3f);
    EXPECT_EQ(body->GetColor().r, 0.5f) << "alpha keeps the colour";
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

// The render system's sprite states against the sprite renderers themselves, drawn as before
// the states existed: every live renderer in the order it came to life (one that stops drawing
// takes the last live one into its place), through the general SpriteDraw path from the
// component's getters and its object's transform. Seeded rounds of what a scene does to its
// sprites: renderers made, switched off and on, their objects hidden, under a hidden parent,
// destroyed; sprites, colours (clear ones too), flips, blends, layers and orders changed, with
// many ties on layer, order and height so that the order of submission shows in the frame.
TEST(SpriteStates, DrawTheQuadsTheRenderersThemselvesDrawInTheSameOrder) {
    Input::SetScreenSize(100, 200);
    std::vector<Image> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(Image{2 + i, 3 + 2 * i,
                               std::vector<uint8_t>(static_cast<size_t>((2 + i) * (3 + 2 * i)) * 4,
                                                    static_cast<uint8_t>(60 * i + 15)),
                               "art" + std::to_string(i), 0});
    std::vector<Sprite> looks;
    for (const Image& image : images)
        looks.push_back(
            Sprite{&image, 0, 0, image.width, image.height, {0.3f, 0.6f}, 2.0f, image.path});
    looks.push_back(Sprite{&images[1], 1, 1, 0, 2, {0.5f, 0.5f}, 2.0f, "empty"});  // no pixels

    World world;
    RenderSystem& system = world.System<RenderSystem>();
    std::mt19937 rng(18);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<SpriteRenderer*> all;    // every renderer not destroyed
    std::vector<SpriteRenderer*> drawn;  // the live ones in the order they are drawn
    auto live = [&](SpriteRenderer* r) { return r->IsActiveAndEnabled(); };
    // Brings the drawn list up to date after a step that started or stopped at most one.
    auto follow = [&] {
        std::vector<SpriteRenderer*> started, stopped;
        for (SpriteRenderer* r : all)
            if (live(r) && std::find(drawn.begin(), drawn.end(), r) == drawn.end())
                started.push_back(r);
        for (SpriteRenderer* r : drawn)
            if (std::find(all.begin(), all.end(), r) == all.end() || !live(r)) stopped.push_back(r);
        ASSERT_LE(started.size() + stopped.size(), 1u);
        for (SpriteRenderer* r : started)
            drawn.push_back(r);
        for (SpriteRenderer* r : stopped) {
            auto at = std::find(drawn.begin(), drawn.end(), r);
            *at = drawn.back();
            drawn.pop_back();
        }
    };
    auto place = [&](GameObject* o) {
        const float heights[] = {0.0f, 0.0f, 1.0f, -0.0f};
        o->GetTransform().SetPosition({std::uniform_real_distribution<float>(-4, 4)(rng),
                                       heights[pick(4)],
                                       std::uniform_real_distribution<float>(-7, 7)(rng)});
        o->GetTransform().SetEulerAngles({90.0f, static_cast<float>(pick(4) * 30), 0.0f});
        o->GetTransform().SetLocalScale({pick(2) ? 1.0f : -1.5f, 1.0f, 1.0f});
    };
    auto make = [&] {
        GameObject* o = world.CreateObject("sprite");
        if (pick(3) == 0) o = o->CreateChild("under");  // a parent of its own to hide
        place(o);
        auto* r = o->AddComponent<SpriteRenderer>();
        all.push_back(r);
        if (pick(4) != 0) r->SetSprite(&looks[static_cast<size_t>(pick(5))]);
        r->SetSortingLayerId(pick(2));
        r->SetOrderInLayer(pick(2));
    };
    for (int i = 0; i < 60; ++i) {
        make();
        follow();
    }

    // Drawn by the renderers' own fields, frame after frame, so that its atlas fills in the
    // order the render system's does.
    Renderer before;
    int quads = 0;  // over every frame, so that the frames are seen to draw something
    for (int round = 0; round < 300; ++round) {
        for (int step = 0; step < 6; ++step) {
            SpriteRenderer* r = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
            GameObject* o = r->GetGameObject();
            switch (pick(11)) {
                case 0:
                    make();
                    break;
                case 1:
                    r->SetEnabled(!r->Enabled());
                    break;
                case 2:
                    o->SetActive(!o->ActiveSelf());
                    break;
                case 3:
                    if (o->Parent()) o->Parent()->SetActive(!o->Parent()->ActiveSelf());
                    break;
                case 4:
                    r->SetSprite(pick(6) ? &looks[static_cast<size_t>(pick(5))] : nullptr);
                    break;
                case 5:
                    r->SetColor(
                        {0.25f * static_cast<float>(pick(5)), 1.0f, 0.5f, pick(4) ? 1.0f : 0.0f});
                    break;
                case 6:
                    r->SetFlipX(!r->FlipX());
                    r->SetBlend(pick(2) ? BlendMode::Alpha : BlendMode::Additive);
                    break;
                case 7:
                    r->SetSortingLayerId(pick(2));
                    r->SetOrderInLayer(pick(2) - pick(2));
                    break;
                case 8:
                    r->SetAlpha(pick(2) ? 0.5f : 0.0f);
                    break;
                default:
                    place(o);
                    break;
            }
            follow();
        }
        // At most one destroyed a frame: it goes at the end of the frame, after the draw.
        SpriteRenderer* doomed = nullptr;
        if (round % 3 == 0 && all.size() > 20) {
            doomed = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
            Destroy(doomed->GetGameObject()->Parent() ? doomed->GetGameObject()->Parent()
                                                      : doomed->GetGameObject());
        }
        // What the frame should draw, taken before it: a doomed renderer is still drawn.
        before.BeginFrame({100, 200}, CameraView{});
        for (SpriteRenderer* d : drawn) {
            SpriteDraw draw;
            draw.sprite = d->GetSprite();
            draw.transform = d->GetTransform().LocalToWorld();
            draw.color = d->GetColor();
            draw.flipX = d->FlipX();
            draw.sortingLayer = d->SortingLayerId();
            draw.orderInLayer = d->OrderInLayer();
            draw.blend = d->Blend();
            before.DrawSprite(draw);
        }
        for (size_t i = 0; i < drawn.size(); ++i)
            ASSERT_EQ(system.DrawnSprite(i), drawn[i]) << round << " at " << i;
        ASSERT_EQ(system.SpriteCount(), drawn.size()) << round;
        world.Frame(1.0f / 60.0f);
        before.Build();
        const Renderer& now = system.GetRenderer();
        ASSERT_EQ(now.Stats().worldQuads, before.Stats().worldQuads) << round;
        quads += now.Stats().worldQuads;
        ASSERT_TRUE(SameFrame(now, before)) << round;
        if (doomed) {
            all.erase(std::find(all.begin(), all.end(), doomed));
            follow();
        }
    }
    EXPECT_GT(quads, 3000);
}

}  // namespace
}  // namespace eng
