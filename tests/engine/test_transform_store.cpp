// The world's transform store against the plain composition of each object's own values through
// its parents: seeded rounds of what a scene does to its objects (moves, turns, mirrors, scales,
// world placements, reparenting both ways, destroys of whole trees and new objects in the freed
// slots), with the matrices read sometimes lazily and sometimes after a frame has composed them
// all in the store's order.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace {

using eng::Mat4;
using eng::Quat;
using eng::Vec3;

// From the object's own values up through GameObject::Parent, full 4 x 4 products.
Mat4 Plain(const eng::GameObject& o) {
    const eng::Transform& t = o.GetTransform();
    Mat4 local = glm::translate(Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation());
    local = glm::scale(local, t.LocalScale());
    return o.Parent() ? Plain(*o.Parent()) * local : local;
}

// Each parent's turn taken on from the left, the object's own first.
Quat PlainRotation(const eng::GameObject& o) {
    Quat q = o.GetTransform().LocalRotation();
    for (const eng::GameObject* p = o.Parent(); p; p = p->Parent())
        q = p->GetTransform().LocalRotation() * q;
    return q;
}

bool SameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

// Every live object of the world, depth first.
void Collect(eng::GameObject* o, std::vector<eng::GameObject*>& out) {
    out.push_back(o);
    for (eng::GameObject* child : o->Children())
        Collect(child, out);
}

std::vector<eng::GameObject*> Everything(const eng::World& world) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* root : world.Roots())
        if (root) Collect(root, out);
    return out;
}

TEST(TransformStore, SeededTreesComposeAsThePlainWalkDoes) {
    eng::World world;
    std::mt19937 rng(20261226);
    auto any = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto coordinate = [&] { return std::uniform_real_distribution<float>(-20, 20)(rng); };
    auto sign = [&] { return any(2) ? 1.0f : -1.0f; };
    for (int i = 0; i < 12; ++i)
        world.CreateObject("root");
    size_t mostSlots = 0;
    int reparented = 0, destroyed = 0, composedByFrame = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<eng::GameObject*> all = Everything(world);
        ASSERT_FALSE(all.empty());
        eng::GameObject* o = all[any(all.size())];
        eng::Transform& t = o->GetTransform();
        switch (any(10)) {
            case 0:
                t.SetLocalPosition({coordinate(), coordinate(), coordinate()});
                break;
            case 1:
                t.SetLocalEulerAngles({static_cast<float>(any(4)) * 90, coordinate() * 9, 0});
                break;
            case 2:
                t.SetLocalScale({sign(), 1, sign()});  // a facing mirror, as the enemies turn
                break;
            case 3:
                t.SetLocalScale({0.5f + static_cast<float>(any(4)) * 0.5f, 1, 2});
                break;
            case 4:
                t.SetPosition({coordinate(), coordinate(), coordinate()});
                break;
            case 5:
                if (all.size() < 60) o->CreateChild("child");
                break;
            case 6: {
                // Under any other object (a descendant is refused) or out to the root.
                eng::GameObject* to = any(4) == 0 ? nullptr : all[any(all.size())];
                o->SetParent(to, any(2) == 0);
                ++reparented;
                break;
            }
            case 7:
                if (all.size() > 8 && any(3) == 0) {
                    eng::Destroy(o);
                    world.Frame(0.0f);
                    ++destroyed;
                    for (int i = 0, n = static_cast<int>(any(4)); i <= n; ++i)
                        world.CreateObject("fresh");
                }
                break;
            case 8:
                world.Frame(0.0f);  // composes every stale matrix in the store's order
                ++composedByFrame;
                break;
            default:
                t.Translate({coordinate(), 0, coordinate()}, any(2) == 0);
                break;
        }
        all = Everything(world);
        ASSERT_EQ(world.Transforms().Live(), world.ObjectCount()) << "round " << round;
        mostSlots = std::max(mostSlots, world.ObjectCount());
        // The store's parent links are the objects' own.
        for (const eng::GameObject* x : all) {
            const int32_t parent = x->GetTransform().Hot().parent;
            ASSERT_EQ(parent,
                      x->Parent() ? x->Parent()->GetTransform().Slot() : eng::TransformStore::kNone)
                << "round " << round;
        }
        // A dirty object's place, read before its matrix is composed, is the matrix's own.
        std::vector<Vec3> early;
        for (const eng::GameObject* x : all)
            early.push_back(x->GetTransform().Position());
        for (size_t i = 0; i < all.size(); ++i) {
            const eng::GameObject& x = *all[i];
            const Mat4 want = Plain(x);
            const Mat4& got = x.GetTransform().LocalToWorld();
            ASSERT_TRUE(SameBits(early[i], Vec3(got[3]))) << "round " << round;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 3; ++r)
                    ASSERT_EQ(got[c][r], want[c][r])
                        << "round " << round << " [" << c << "][" << r << "]";
            const Quat q = x.GetTransform().Rotation(), wantQ = PlainRotation(x);
            ASSERT_EQ(std::memcmp(&q, &wantQ, sizeof(Quat)), 0) << "round " << round;
        }
    }
    // Freed slots are handed out again: the store never held more than the most objects alive
    // at once, rounded up to its blocks.
    EXPECT_LE(world.Transforms().Capacity(),
              (mostSlots / eng::TransformStore::kBlockSize + 1) * eng::TransformStore::kBlockSize);
    EXPECT_GT(reparented, 200);  // every kind of round came up often enough
    EXPECT_GT(destroyed, 50);
    EXPECT_GT(composedByFrame, 200);
}

// A tree made and destroyed over and over takes its old slots back: the store stops growing.
TEST(TransformStore, ASteadyChurnReusesItsSlots) {
    eng::World world;
    auto churn = [&] {
        for (int i = 0; i < 200; ++i) {
            eng::GameObject* root = world.CreateObject("enemy");
            root->CreateChild("visual")->CreateChild("shadow");
            eng::Destroy(root);
        }
        world.Frame(0.0f);
    };
    churn();
    const size_t capacity = world.Transforms().Capacity();
    for (int i = 0; i < 20; ++i)
        churn();
    EXPECT_EQ(world.Transforms().Capacity(), capacity);
    EXPECT_EQ(world.Transforms().Live(), world.ObjectCount());
}

}  // namespace
