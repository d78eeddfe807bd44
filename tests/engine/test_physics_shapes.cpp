#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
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

// What the grid must find: the all-pairs search, less the pairs of layers that never touch.
std::set<std::pair<uint32_t, uint32_t>> Expected(const std::vector<eng::Aabb>& boxes,
                                                 const std::vector<uint8_t>& layers,
                                                 const uint32_t* masks) {
    std::vector<eng::IndexPair> all;
    eng::BroadPhase::FindPairsBruteForce(boxes, all);
    std::set<std::pair<uint32_t, uint32_t>> out;
    for (const auto& p : all)
        if (!masks || ((masks[layers[p.a] & 31] >> (layers[p.b] & 31)) & 1u))
            out.insert({p.a, p.b});
    return out;
}

// Layouts that take each path of the grid: dense and hashed, boxes filed once and big boxes,
// crowds on layers that ignore themselves, boxes turned inside out; each under several layer
// tables, over calls where the boxes move, grow, shrink, come and go while the grid keeps or
// chooses again its cell size.
TEST(PhysicsBroadPhase, GridMatchesAllPairsOnEveryLayoutLayerTableAndDrift) {
    using Layout =
        std::function<void(std::mt19937&, std::vector<eng::Aabb>&, std::vector<uint8_t>&)>;
    auto uni = [](std::mt19937& rng, float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(rng);
    };
    auto box = [](const Vec3& c, const Vec3& half) { return eng::Aabb{c - half, c + half}; };
    // The stress scene in small: a crowd of tall volumes on layer 1, bullets on 2 around a
    // squad on 0.
    const Layout field = [&](std::mt19937& rng, std::vector<eng::Aabb>& boxes,
                             std::vector<uint8_t>& layers) {
        for (int i = 0; i < 300; ++i) {
            const float z = uni(rng, -20, 20);
            boxes.push_back(box({uni(rng, -20, 20), 2 + 0.2f * z, z}, {0.4f, 4, 0.4f}));
            layers.push_back(1);
        }
        for (int i = 0; i < 150; ++i) {
            boxes.push_back(box({uni(rng, -6, 6), uni(rng, 0, 3), uni(rng, -6, 6)}, Vec3(0.15f)));
            layers.push_back(2);
        }
        for (int i = 0; i < 40; ++i) {
            boxes.push_back(box({uni(rng, -5, 5), 1, uni(rng, -5, 5)}, Vec3(uni(rng, 0.3f, 0.6f))));
            layers.push_back(0);
        }
    };
    // Everything in a few cells, boxes of very different sizes, exact touches and copies.
    const Layout heap = [&](std::mt19937& rng, std::vector<eng::Aabb>& boxes,
                            std::vector<uint8_t>& layers) {
        for (int i = 0; i < 200; ++i) {
            boxes.push_back(box({uni(rng, -2, 2), uni(rng, -2, 2), uni(rng, -2, 2)},
                                Vec3(uni(rng, 0.01f, i % 10 == 0 ? 3.0f : 0.5f))));
            layers.push_back(static_cast<uint8_t>(rng() % 5));
        }
        for (int x = 0; x < 4; ++x) {
            boxes.push_back({Vec3(x, 0, 0), Vec3(x + 1, 1, 1)});
            layers.push_back(0);
        }
        boxes.push_back(boxes[7]);
        layers.push_back(layers[7]);
    };
    // Groups far apart, so the grid is hashed, with boxes right on cell borders.
    const Layout spread = [&](std::mt19937& rng, std::vector<eng::Aabb>& boxes,
                              std::vector<uint8_t>& layers) {
        for (int g = 0; g < 6; ++g) {
            const Vec3 at(uni(rng, -1e5f, 1e5f), uni(rng, -1e3f, 1e3f), uni(rng, -1e5f, 1e5f));
            for (int i = 0; i < 60; ++i) {
                const Vec3 c = at + Vec3(uni(rng, -4, 4), uni(rng, -1, 1), uni(rng, -4, 4));
                boxes.push_back(box(glm::round(c), Vec3(0.5f)));
                layers.push_back(static_cast<uint8_t>(rng() % 3));
            }
        }
    };
    // Flat boxes on the ground plane, as the 2D world gives them, and a few zones.
    const Layout flat = [&](std::mt19937& rng, std::vector<eng::Aabb>& boxes,
                            std::vector<uint8_t>& layers) {
        for (int i = 0; i < 300; ++i) {
            const Vec3 c(uni(rng, -15, 15), 0, uni(rng, -15, 15));
            const Vec3 half(uni(rng, 0.2f, 0.7f), 0, uni(rng, 0.2f, 0.7f));
            boxes.push_back({c - half, c + half});
            layers.push_back(static_cast<uint8_t>(33 + rng() % 2));  // layers wrap at 32
        }
        for (int i = 0; i < 3; ++i) {
            boxes.push_back({Vec3(uni(rng, -15, 0), 0, -15), Vec3(uni(rng, 0, 15), 0, 15)});
            layers.push_back(1);
        }
    };
    // Boxes that are not proper bounds: inside out, broken, endless.
    const Layout odd = [&](std::mt19937& rng, std::vector<eng::Aabb>& boxes,
                           std::vector<uint8_t>& layers) {
        for (int i = 0; i < 150; ++i) {
            boxes.push_back(
                box({uni(rng, -8, 8), uni(rng, -1, 1), uni(rng, -8, 8)}, Vec3(uni(rng, 0.2f, 1))));
            layers.push_back(static_cast<uint8_t>(rng() % 2));
        }
        boxes.push_back({Vec3(1, 0, 1), Vec3(-1, 0.5f, 3)});  // inside out along x
        boxes.push_back({Vec3(2, 1, 2), Vec3(-2, -1, -2)});   // along every axis
        boxes.push_back({Vec3(2, 1, 2), Vec3(-2, -1, -2)});   // twice
        boxes.push_back({Vec3(NAN), Vec3(NAN)});
        boxes.push_back({Vec3(0, NAN, 0), Vec3(1)});
        boxes.push_back({Vec3(-INFINITY), Vec3(INFINITY)});
        boxes.push_back({Vec3(-1e6f, -1, -1), Vec3(1e6f, 1, 1)});
        boxes.push_back({Vec3(INFINITY), Vec3(INFINITY)});
        for (int i = 0; i < 8; ++i)
            layers.push_back(static_cast<uint8_t>(i % 2));
    };
    struct Case {
        const char* what;
        const Layout* layout;
    };
    const Case layouts[] = {
        {"field", &field}, {"heap", &heap}, {"spread", &spread}, {"flat", &flat}, {"odd", &odd}};

    uint32_t all[32];
    std::fill(std::begin(all), std::end(all), ~0u);
    uint32_t crowd[32];  // layer 1 ignores itself, as the enemies do, and so does 2
    std::copy(std::begin(all), std::end(all), crowd);
    crowd[1] &= ~(1u << 1);
    crowd[2] &= ~(1u << 2);
    uint32_t apart[32];  // 0 and 1 never meet; 3 meets only 3
    std::copy(std::begin(all), std::end(all), apart);
    apart[0] &= ~(1u << 1);
    apart[1] &= ~(1u << 0);
    apart[3] = 1u << 3;
    for (int l = 0; l < 32; ++l)
        if (l != 3) apart[l] &= ~(1u << 3);
    uint32_t loners[32];  // no layer touches itself
    for (int l = 0; l < 32; ++l)
        loners[l] = ~(1u << l);
    const uint32_t* tables[] = {nullptr, all, crowd, apart, loners};

    for (const Case& c : layouts)
        for (size_t t = 0; t < std::size(tables); ++t) {
            SCOPED_TRACE(std::string(c.what) + ", layer table " + std::to_string(t));
            std::mt19937 rng(static_cast<unsigned>(t * 31 + 7));
            std::vector<eng::Aabb> boxes;
            std::vector<uint8_t> layers;
            (*c.layout)(rng, boxes, layers);
            eng::BroadPhase grid;
            for (int call = 0; call < 6; ++call) {
                std::vector<eng::IndexPair> found;
                grid.FindPairs(
                    boxes, found,
                    tables[t] ? eng::LayerFilter{&layers, tables[t]} : eng::LayerFilter{});
                EXPECT_EQ(found.size(), AsSet(found).size()) << "no pair twice, call " << call;
                EXPECT_EQ(AsSet(found), Expected(boxes, layers, tables[t])) << "call " << call;
                // Between calls the boxes move a little, then grow, then some go and others come.
                for (eng::Aabb& b : boxes) {
                    const Vec3 step(uni(rng, -0.3f, 0.3f), 0, uni(rng, -0.3f, 0.3f));
                    const float grow = call == 2 ? 2.5f : (call == 3 ? 0.3f : 1.0f);
                    const Vec3 mid = (b.min + b.max) * 0.5f + step;
                    const Vec3 half = (b.max - b.min) * 0.5f * grow;
                    if (std::isfinite(mid.x + half.x)) b = {mid - half, mid + half};
                }
                if (call == 4) {
                    boxes.resize(boxes.size() * 2 / 3);
                    layers.resize(boxes.size());
                    (*c.layout)(rng, boxes, layers);
                }
            }
        }
}

// The stress scene's own boxes take the dense grid; a scene spread over a hundred thousand units
// takes the hashed one. Both are held to the all-pairs search above.
TEST(PhysicsBroadPhase, CompactScenesTakeTheDenseGridAndSpreadOnesTheHashedGrid) {
    std::vector<eng::Aabb> boxes;
    for (int i = 0; i < 100; ++i)
        boxes.push_back({Vec3(static_cast<float>(i % 10)), Vec3(static_cast<float>(i % 10) + 1)});
    eng::BroadPhase grid;
    std::vector<eng::IndexPair> found;
    grid.FindPairs(boxes, found);
    EXPECT_TRUE(grid.UsedDenseGrid());
    boxes.push_back({Vec3(1e5f), Vec3(1e5f + 1)});
    boxes.push_back({Vec3(-1e5f), Vec3(-1e5f + 1)});
    grid.FindPairs(boxes, found);
    EXPECT_FALSE(grid.UsedDenseGrid());
}

}  // namespace
