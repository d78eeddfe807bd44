/*
 * Draws a moving picture that exercises the renderer's sorting, rotation, mirroring, blending and
 * UI. The constructor makes the images in memory and wraps them in sprites; Update advances the
 * clock, the trail and the spark bursts; Draw submits one whole frame from that state. Motion
 * depends only on the time steps passed to Update, so Draw can be repeated without moving the
 * trail, arrow or bar.
 */
#include "tests/engine/render/demo_scene.h"

#include <cmath>
#include <cstdio>

namespace eng::test {

namespace {

constexpr glm::vec3 kFlat(90.0f, 0.0f, 0.0f);  // a sprite lying on the ground, top up the screen

Image DiscImage(int size) {
    return MakeImage(
        size, size,
        [size](int x, int y) {
            // Distances are taken from pixel centres, hence the half added to x and y.
            float r = static_cast<float>(size) * 0.5f;
            float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha ramps over the last pixel inside the radius, which smooths the edge. With size
            // 48 the radius is 24, so a pixel 23.5 from the centre gets about half alpha and one
            // beyond 24 gets none.
            auto a = static_cast<uint8_t>(std::clamp((r - d) * 255.0f, 0.0f, 255.0f));
            return Rgba(255, 255, 255, a);
        },
        "demo/disc");
}

Color Colour(uint8_t r, uint8_t g, uint8_t b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, a};
}

}  // namespace

// The sprites point at this object's own images and read their sizes here, so the images must stay
// declared before the sprites in the class, and a copied scene would still point at the images of
// the first.
DemoScene::DemoScene(Renderer& renderer, const std::string& fontPath)
    : squareImage_(SolidImage(32, 32, Rgba(255, 255, 255, 255), "demo/square")),
      arrowImage_(ArrowImage(64, "demo/arrow")),
      discImage_(DiscImage(48)),
      barImage_(MakeImage(
          128, 16,
          [](int x, int) {
              // Runs from 80 at the left to 207 at the right, within a byte for the 128 pixel
              // width.
              auto g = static_cast<uint8_t>(80 + x);
              return Rgba(60, g, 60, 255);
          },
          "demo/bar")),
      sparkImage_(SolidImage(8, 8, Rgba(255, 220, 120, 255), "demo/spark")),
      square_(WholeSprite(squareImage_, 32.0f)),
      arrow_(WholeSprite(arrowImage_, 64.0f)),
      disc_(WholeSprite(discImage_, 48.0f)),
      bar_(WholeSprite(barImage_, 100.0f)),
      spark_(WholeSprite(sparkImage_, 80.0f)) {
    for (const Image* image : {&squareImage_, &arrowImage_, &discImage_, &barImage_, &sparkImage_})
        renderer.Preload(*image);
    // Without a font the pointer stays null and Draw leaves out the labels.
    if (!fontPath.empty()) font_ = Font::Load(fontPath);
    trail_.style.width = 0.25f;
    trail_.style.tailWidth = 0.2f;
    trail_.style.lifetime = 0.8f;
    trail_.style.headColor = Colour(120, 220, 255);
    // The same colour at zero alpha, so the tail fades out instead of changing hue.
    trail_.style.tailColor = Colour(120, 220, 255, 0.0f);
    trail_.style.sortingLayer = 1;
    // One layer above the trail and the highest sprite, so the sparks cover both.
    burst_.sortingLayer = 2;
    burst_.blend = BlendMode::Additive;
}

void DemoScene::Update(float dt) {
    time_ += dt;
    // The trail's head circles in the lower left of the view.
    glm::vec3 head(-1.4f + 0.9f * std::cos(time_ * 2.5f), 0.0f,
                   -2.6f + 0.9f * std::sin(time_ * 2.5f));
    trail_.Update(head, dt);
    burst_.Update(dt);
    // nextBurst_ starts at zero, so the first Update emits at once.
    if (time_ >= nextBurst_) {
        BurstParams p;
        p.sprite = &spark_;
        p.position = glm::vec3(1.4f, 0.0f, -2.6f);
        p.speed = {0.5f, 1.6f};
        p.lifetime = {0.5f, 1.0f};
        p.startSize = 1.0f;
        p.endSize = 0.3f;
        burst_.Emit(24, p);
        // Counted from the current time, not from the missed moment: a long step delays the next
        // burst instead of causing several to catch up. Sparks live 0.5 to 1 s, so some outlast
        // the 0.6 s gap and bursts overlap.
        nextBurst_ = time_ + 0.6f;
    }
}

// All drawing must fall between BeginFrame and EndFrame.
void DemoScene::Draw(Renderer& r, glm::ivec2 viewport) {
    CameraView camera;
    camera.position = {0.0f, 0.0f};
    // Shows ten world units from bottom to top, with x to the right and z up the screen.
    camera.size = 5.0f;
    r.SetClearColor(Colour(34, 40, 48));
    r.BeginFrame(viewport, camera);

    auto sprite = [&r](const Sprite& s, glm::vec3 pos, glm::vec3 euler, Color color, int layer,
                       int order, bool flip = false, glm::vec3 scale = glm::vec3(1)) {
        SpriteDraw d;
        d.sprite = &s;
        d.transform = Transform(pos, euler, scale);
        d.color = color;
        d.flipX = flip;
        d.sortingLayer = layer;
        d.orderInLayer = order;
        r.DrawSprite(d);
    };
    // Top row: a higher sorting layer covers a lower one although drawn first ...
    sprite(square_, {-1.9f, 0, 3.0f}, kFlat, Colour(230, 70, 60), 1, 0);
    // Its order of 5 does not help against the red square's 0, because the layer is compared
    // before the order.
    sprite(square_, {-1.5f, 0, 2.6f}, kFlat, Colour(70, 110, 230), 0, 5);
    // ... a larger order in layer covers a smaller one ...
    sprite(square_, {0.1f, 0, 3.0f}, kFlat, Colour(250, 210, 60), 0, 2);
    sprite(square_, {0.5f, 0, 2.6f}, kFlat, Colour(70, 190, 90), 0, 1);
    // ... and in one layer and order, the greater height is in front.
    sprite(disc_, {1.7f, 1.0f, 3.0f}, kFlat, Colour(240, 240, 240), 0, 0);
    sprite(disc_, {2.1f, 0.0f, 2.6f}, kFlat, Colour(200, 90, 220), 0, 0);
    // Ties keep submission order: the later one on top.
    sprite(square_, {-0.3f, 0, 1.4f}, kFlat, Colour(255, 140, 0, 0.9f), 0, 0, false,
           glm::vec3(0.6f));
    sprite(square_, {0.0f, 0, 1.1f}, kFlat, Colour(0, 200, 200, 0.9f), 0, 0, false,
           glm::vec3(0.6f));

    // Middle row: arrows turned by the object's rotation, then mirrored ones.
    const float spin = time_ * 40.0f;
    sprite(arrow_, {-2.0f, 0, 0.0f}, kFlat, Color{}, 0, 0);
    // Transform applies z first, in the sprite's own plane, so this arrow points left. The next
    // one turns about the vertical axis by y instead: 45 degrees point it up and to the right.
    sprite(arrow_, {-0.7f, 0, 0.0f}, {90, 0, 90}, Color{}, 0, 0);
    sprite(arrow_, {0.6f, 0, 0.0f}, {90, 45, 0}, Color{}, 0, 0);
    // At 40 degrees a second a full turn takes 9 s.
    sprite(arrow_, {1.9f, 0, 0.0f}, {90, spin, 0}, Color{}, 0, 0);
    sprite(arrow_, {-1.3f, 0, -1.3f}, kFlat, Color{}, 0, 0);
    // Mirrored by the flip flag, while the next arrow is mirrored by a scale of -1 along x. That
    // scale also reverses the quad's winding, so the arrow would vanish if back faces were culled.
    sprite(arrow_, {0.0f, 0, -1.3f}, kFlat, Color{}, 0, 0, true);
    sprite(arrow_, {1.3f, 0, -1.3f}, kFlat, Color{1, 1, 1, 0.5f}, 0, 0, false, glm::vec3(-1, 1, 1));

    trail_.Draw(r);
    burst_.Draw(r);

    // The UI over the world: a panel, a bar filling and emptying, labels in each alignment.
    glm::vec2 canvas = r.CanvasSize();
    UiImage panel;
    // The rect is x, y, width and height, so taking off twice the inset leaves 40 units free on
    // both sides.
    panel.rect = {40, 40, canvas.x - 80, 260};
    panel.color = Colour(0, 0, 0, 0.55f);
    r.DrawUiImage(panel);
    UiImage bar_back;
    bar_back.sprite = &bar_;
    bar_back.rect = {80, 80, canvas.x - 160, 60};
    bar_back.color = Colour(90, 90, 90);
    r.DrawUiImage(bar_back);
    // The copy keeps the sprite and rect, so the filled part lies exactly over the grey bar.
    UiImage bar = bar_back;
    bar.color = Color{};
    // Maps the sine's -1 to 1 onto a fill of 0 to 1, starting at a half.
    bar.fillAmount = 0.5f + 0.5f * std::sin(time_ * 1.5f);
    r.DrawUiImage(bar);
    if (font_) {
        UiText t;
        t.font = font_.get();
        t.size = 96;
        t.rect = {0, canvas.y - 200, canvas.x, 160};
        t.hAlign = HAlign::Center;
        t.vAlign = VAlign::Middle;
        t.text = "Dusk Patrol";
        r.DrawUiText(t);
        // The same UiText is changed from label to label, and what is not set again carries over:
        // the three labels below share one rect and size, so only their alignment keeps them
        // apart.
        t.size = 52;
        t.rect = {80, 160, canvas.x - 160, 120};
        t.color = Colour(255, 230, 120);
        t.hAlign = HAlign::Left;
        t.vAlign = VAlign::Middle;
        t.text = "Left";
        r.DrawUiText(t);
        t.hAlign = HAlign::Right;
        t.text = "Right";
        r.DrawUiText(t);
        char clock[32];
        std::snprintf(clock, sizeof clock, "%.1f s", static_cast<double>(time_));
        t.hAlign = HAlign::Center;
        t.color = Color{};
        t.text = clock;
        r.DrawUiText(t);
    }
    r.EndFrame();
}

}  // namespace eng::test
