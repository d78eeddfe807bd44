// Trail and particle bursts: what they keep and what they hand the renderer.
#include <gtest/gtest.h>

#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/trail.h"

namespace eng {
namespace {

// Points sit 0.2 apart, beyond the 0.1 minimum, so the spacing rule skips none of the ten. The six
// that remain are those aged 0 to 0.5 s.
TEST(TrailTest, KeepsRecentPointsDrawsARibbonAndClears) {
    Trail trail;
    trail.style.lifetime = 0.5f;
    trail.style.minDistance = 0.1f;
    for (int i = 0; i < 10; ++i)
        trail.Update({0.0f, 0.0f, 0.2f * static_cast<float>(i)}, 0.1f);
    // Points older than the lifetime are gone: the last 0.5 s of a 0.1 s step.
    EXPECT_EQ(trail.PointCount(), 6u);

    Renderer r;
    r.BeginFrame({100, 100}, CameraView{});
    trail.Draw(r);
    EXPECT_EQ(r.Build().worldQuads, 5);  // one quad between each pair of points

    // The same renderer starts a fresh frame, so a count of zero shows that the emptied trail
    // submitted nothing.
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
    r.BeginFrame({100, 100}, CameraView{});
    trail.Draw(r);
    EXPECT_EQ(r.Build().worldQuads, 0);
}

// Twenty updates cover 0.32 s, far below the 10 s lifetime, so the low count cannot come from
// points expiring.
TEST(TrailTest, AStillHeadAddsNoPoints) {
    Trail trail;
    trail.style.lifetime = 10.0f;
    for (int i = 0; i < 20; ++i)
        trail.Update({1.0f, 0.0f, 1.0f}, 0.016f);
    EXPECT_LE(trail.PointCount(), 2u);
}

TEST(ParticleSystemTest, BurstLivesItsLifetimeThenIsGone) {
    Image image{2, 2, std::vector<uint8_t>(16, 255), "spark", 0};
    Sprite sprite{&image, 0, 0, 2, 2, {0.5f, 0.5f}, 10.0f, "spark"};
    ParticleSystem burst;
    BurstParams p;
    p.sprite = &sprite;
    p.lifetime = {0.5f, 1.0f};
    burst.Emit(30, p);
    EXPECT_EQ(burst.Count(), 30u);

    Renderer r;
    r.BeginFrame({100, 100}, CameraView{});
    burst.Draw(r);
    EXPECT_EQ(r.Build().worldQuads, 30);

    // Each lifetime is drawn between 0.5 and 1.0 s. After 0.45 s even the shortest still runs; 0.6
    // s more makes 1.05 s, past the longest.
    burst.Update(0.45f);
    EXPECT_EQ(burst.Count(), 30u);
    burst.Update(0.6f);
    EXPECT_EQ(burst.Count(), 0u);

    // A burst without a sprite adds no particles at all.
    p.sprite = nullptr;
    burst.Emit(5, p);
    EXPECT_EQ(burst.Count(), 0u);
}

TEST(ParticleSystemTest, ParticlesMoveAlongTheirDirection) {
    Image image{2, 2, std::vector<uint8_t>(16, 255), "spark", 0};
    Sprite sprite{&image, 0, 0, 2, 2, {0.5f, 0.5f}, 100.0f, "spark"};
    ParticleSystem burst;
    BurstParams p;
    p.sprite = &sprite;
    // Zero spread and equal ends on both ranges take the randomness out, so the end position is
    // exact.
    p.direction = 90.0f;  // right on the screen
    p.spread = 0.0f;
    p.speed = {2.0f, 2.0f};
    p.lifetime = {5.0f, 5.0f};
    burst.Emit(1, p);
    burst.Update(1.0f);
    Renderer r;
    CameraView camera;
    camera.size = 5.0f;
    r.BeginFrame({100, 100}, camera);
    burst.Draw(r);
    r.Build();
    const auto& v = r.FrameVertices();
    ASSERT_EQ(v.size(), 4u);
    // The midpoint of two opposite corners is the quad's centre, whatever the particle's size or
    // turn.
    float cx = (v[0].x + v[2].x) * 0.5f, cy = (v[0].y + v[2].y) * 0.5f;
    EXPECT_NEAR(cx, 2.0f / 5.0f, 1e-4f);  // two units right, in clip space
    EXPECT_NEAR(cy, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace eng
