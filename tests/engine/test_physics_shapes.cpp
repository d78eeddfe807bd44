#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/broad_phase.h"
#include "engine/physics/shapes.h"

namespace {

using eng::Vec3;

eng::Shape Box(const Vec3& center, const Vec3& half, const Vec3& euler = Vec3(0)) {
    const eng::Quat q = eng::EulerToQuat(euler);
    const Vec3 axes[3] = {q * Vec3(1, 0, 0), q * Vec3(0, 1, 0), q * Vec3(0, 0, 1)};
    return eng::MakeBox(center, axes, half);
}

TEST(PhysicsShapes, ExactOverlapTestsForEveryPairOfKinds) {
    using eng::MakeCapsule;
    using eng::MakeSphere;
    const float d = 2 * std::sqrt(2.0f);  // two diamonds meeting edge to edge
    // A segment passing the box's edge at (1, 1), closest at three quarters of its length.
    auto pastEdge = [](float gap) {
        const Vec3 u = glm::normalize(Vec3(1, -1, 0));
        const Vec3 c = Vec3(1, 1, 0) + glm::normalize(Vec3(1, 1, 0)) * gap;
        return MakeCapsule(c - u * 3.0f, c + u * 1.0f, 0.5f);
    };
    struct Case {
        const char* what;
        eng::Shape a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"spheres touching", MakeSphere({0, 0, 0}, 1), MakeSphere({1.5f, 0, 0}, 0.5f), true},
        {"spheres apart", MakeSphere({0, 0, 0}, 1), MakeSphere({1.51f, 0, 0}, 0.5f), false},
        {"sphere by a turned box's corner", MakeSphere({1.5f, 0, 0}, 0.1f),
         Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
        {"sphere past a turned box's corner", MakeSphere({1.6f, 0, 0}, 0.1f),
         Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), false},
        {"turned boxes overlapping", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
         Box({1.3f, 1.3f, 0}, {1, 1, 1}, {0, 0, 45}), true},
        {"turned boxes whose bounds overlap", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
         Box({2.1f, 2.1f, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"box edges crossing", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
         Box({0, d - 0.05f, 0}, {1, 1, 1}, {45, 0, 0}), true},
        {"box edges just apart", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
         Box({0, d + 0.05f, 0}, {1, 1, 1}, {45, 0, 0}), false},
        {"capsule side by sphere", MakeCapsule({0, -1.5f, 0}, {0, 1.5f, 0}, 0.5f),
         MakeSphere({0.9f, 1.5f, 0}, 0.5f), true},
        {"capsule cap past sphere", MakeCapsule({0, -1.5f, 0}, {0, 1.5f, 0}, 0.5f),
         MakeSphere({0, 2.6f, 0}, 0.5f), false},
        {"capsules crossing", MakeCapsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
         MakeCapsule({0, 0.9f, -2}, {0, 0.9f, 2}, 0.5f), true},
        {"capsules crossing apart", MakeCapsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
         MakeCapsule({0, 1.1f, -2}, {0, 1.1f, 2}, 0.5f), false},
        {"capsules side by side", MakeCapsule({0, 0, 0}, {0, 2, 0}, 0.5f),
         MakeCapsule({0.99f, 1, 0}, {0.99f, 3, 0}, 0.5f), true},
        {"capsule along a box edge", MakeCapsule({1.3f, 1.3f, -3}, {1.3f, 1.3f, 3}, 0.5f),
         Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule off a box edge", MakeCapsule({1.4f, 1.4f, -3}, {1.4f, 1.4f, 3}, 0.5f),
         Box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule grazing a box edge", pastEdge(0.49f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule just past a box edge", pastEdge(0.51f), Box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule inside a box", MakeCapsule({-0.2f, 0, 0}, {0.2f, 0, 0}, 0.1f),
         Box({0, 0, 0}, {1, 1, 1}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::Overlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(eng::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

std::set<std::pair<uint32_t, uint32_t>> AsSet(const std::vector<eng::IndexPair>& pairs) {
    std::set<std::pair<uint32_t, uint32_t>> out;
    for (const auto& p : pairs)
        out.insert({p.a, p.b});
    return out;
}

std::vector<eng::Aabb> MixedBoxes(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-20, 20);
    std::vector<eng::Aabb> boxes;
    // A lattice of unit boxes that touch face to face, right on cell borders.
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z)
            boxes.push_back({Vec3(x, 0, z), Vec3(x + 1, 1, z + 1)});
    for (int i = 0; i < 400; ++i) {
        const Vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        const float s = std::uniform_real_distribution<float>(0.05f, 1.5f)(rng);
        boxes.push_back({c - s, c + s});
    }
    for (int i = 0; i < 40; ++i) {  // tall thin pillars and flat tiles, as the game's volumes
        const Vec3 c(pos(rng), 0, pos(rng));
        boxes.push_back({c - Vec3(0.3f, 4, 0.3f), c + Vec3(0.3f, 4, 0.3f)});
        boxes.push_back({c - Vec3(0.5f, 0, 0.5f), c + Vec3(0.5f, 0, 0.5f)});
    }
    boxes.push_back(boxes[50]);                            // an exact duplicate
    boxes.push_back({Vec3(-30, -1, -2), Vec3(30, 1, 2)});  // a long wall
    boxes.push_back({Vec3(-5, -5, -5), Vec3(5, 5, 5)});    // a big zone
    boxes.push_back({Vec3(-1e6f), Vec3(1e6f)});            // the whole world
    boxes.push_back({Vec3(-INFINITY), Vec3(INFINITY)});    // past it
    boxes.push_back({Vec3(NAN), Vec3(NAN)});               // broken: touches nothing
    boxes.push_back({Vec3(3, 3, 3), Vec3(3, 3, 3)});       // a point
    return boxes;
}

TEST(PhysicsBroadPhase, GridFindsEachOverlappingPairExactlyOnce) {
    std::mt19937 rng(7);
    const std::vector<eng::Aabb> boxes = MixedBoxes(rng);
    eng::BroadPhase grid;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reuses the grid's memory
        std::vector<eng::IndexPair> found;
        std::vector<eng::IndexPair> all;
        grid.FindPairs(boxes, found);
        eng::BroadPhase::FindPairsBruteForce(boxes, all);
        EXPECT_EQ(found.size(), AsSet(found).size()) << "no pair twice";
        EXPECT_EQ(AsSet(found), AsSet(all));
        EXPECT_GT(all.size(), 500u);
    }
}

// Layers that ignore themselves or each other: the grid drops exactly the pairs the table
// drops, for small boxes in one bucket, big boxes against the grid and big against big.
TEST(PhysicsBroadPhase, LayerTableDropsExactlyThePairsOfLayersThatNeverTouch) {
    std::mt19937 rng(11);
    const std::vector<eng::Aabb> boxes = MixedBoxes(rng);
    std::vector<uint8_t> layers(boxes.size());
    for (auto& l : layers)
        l = static_cast<uint8_t>(rng() % 4);
    uint32_t masks[32];
    std::fill(std::begin(masks), std::end(masks), ~0u);
    masks[1] &= ~(1u << 1);  // a crowd that ignores itself
    masks[2] &= ~(1u << 3);  // two layers that ignore each other
    masks[3] &= ~(1u << 2);
    std::vector<eng::IndexPair> all;
    eng::BroadPhase::FindPairsBruteForce(boxes, all);
    std::vector<eng::IndexPair> expected;
    for (const auto& p : all)
        if ((masks[layers[p.a]] >> layers[p.b]) & 1u) expected.push_back(p);
    ASSERT_LT(expected.size(), all.size());

    eng::BroadPhase grid;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<eng::IndexPair> found;
        grid.FindPairs(boxes, found, eng::LayerFilter{&layers, masks});
        EXPECT_EQ(found.size(), AsSet(found).size()) << "no pair twice";
        EXPECT_EQ(AsSet(found), AsSet(expected));
    }
}

}  // namespace
