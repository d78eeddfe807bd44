#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace {

using eng::Vec3;

void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(Transform, EulerVectorsTheGameRelyOn) {
    struct Case {
        Vec3 euler, local, world;
    };
    const float e = 30.0f, a = 40.0f;
    const float re = glm::radians(e), ra = glm::radians(a);
    const Case cases[] = {
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // a sprite lies flat, its top up the screen
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{90, 0, e}, {1, 0, 0}, {std::cos(re), 0, std::sin(re)}},
        {{90, a, 0}, {0, 1, 0}, {std::sin(ra), 0, std::cos(ra)}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // +x pointing up the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << "," << c.euler.y << "," << c.euler.z << ")");
        ExpectNear(eng::EulerToQuat(c.euler) * c.local, c.world);
    }
}

TEST(Transform, EulerRoundTripsAndNegativeScaleMirrors) {
    for (Vec3 euler : {Vec3(90, 0, 30), Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(300, 45, 120)}) {
        const Vec3 back = eng::QuatToEuler(eng::EulerToQuat(euler));
        ExpectNear(eng::EulerToQuat(back) * Vec3(1, 2, 3), eng::EulerToQuat(euler) * Vec3(1, 2, 3));
    }
    eng::World world;
    eng::GameObject* o = world.CreateObject("mirror");
    o->GetTransform().SetLocalScale({-1, 1, 1});
    ExpectNear(o->GetTransform().TransformPoint({1, 0, 0}), {-1, 0, 0});
}

TEST(Transform, WorldPositionThroughParentsAndSetPositionKeepsTheParent) {
    eng::World world;
    eng::GameObject* parent = world.CreateObject("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    eng::GameObject* child = parent->CreateChild("child");
    child->GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->GetTransform().Position(), {12, 0, 0});

    child->GetTransform().SetPosition({5, 1, 5});
    EXPECT_EQ(child->Parent(), parent);
    ExpectNear(child->GetTransform().Position(), {5, 1, 5});

    parent->GetTransform().SetLocalPosition({0, 0, 0});  // moving the parent moves the child
    ExpectNear(child->GetTransform().Position(), {-5, 1, 5});

    child->SetParent(nullptr);  // keeps the world placement
    ExpectNear(child->GetTransform().Position(), {-5, 1, 5});
    ExpectNear(child->GetTransform().LocalScale(), {2, 2, 2});
}

// The world matrix, composed from scratch the general way: translate * rotate * scale, times
// the parent's, through full 4 x 4 products.
eng::Mat4 Reference(const eng::GameObject& o) {
    const eng::Transform& t = o.GetTransform();
    eng::Mat4 local =
        glm::translate(eng::Mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation());
    local = glm::scale(local, t.LocalScale());
    return o.Parent() ? Reference(*o.Parent()) * local : local;
}

// The cached matrices are built the short way and kept until something above changes: after
// every kind of change, each one must equal the from-scratch composition to the bit.
TEST(Transform, CachedWorldMatricesFollowEveryChangeAboveThemExactly) {
    eng::World world;
    eng::GameObject* root = world.CreateObject("root");
    eng::GameObject* mid = root->CreateChild("mid");
    eng::GameObject* leaf = mid->CreateChild("leaf");
    eng::GameObject* other = world.CreateObject("other");
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        // A position read before the matrix is composed must be the matrix's own.
        Vec3 early[4];
        int n = 0;
        for (const eng::GameObject* o : {leaf, root, other, mid})
            early[n++] = o->GetTransform().Position();
        n = 0;
        for (const eng::GameObject* o : {leaf, root, other, mid}) {
            const Vec3 late(o->GetTransform().LocalToWorld()[3]);
            EXPECT_EQ(std::memcmp(&early[n++], &late, sizeof(Vec3)), 0) << o->Name();
        }
        for (const eng::GameObject* o : {root, mid, leaf, other}) {
            const eng::Mat4 want = Reference(*o);
            const eng::Mat4& got = o->GetTransform().LocalToWorld();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 3; ++r)
                    EXPECT_EQ(got[c][r], want[c][r]) << o->Name() << " [" << c << "][" << r << "]";
        }
    };
    root->GetTransform().SetLocalPosition({3, -1, 7});
    root->GetTransform().SetLocalEulerAngles({90, 30, 0});
    mid->GetTransform().SetLocalScale({2, -0.5f, 3});
    mid->GetTransform().SetLocalPosition({0.25f, 1, -2});
    leaf->GetTransform().SetLocalEulerAngles({10, 20, 33});
    leaf->GetTransform().SetLocalPosition({1, 2, 3});
    other->GetTransform().SetLocalEulerAngles({0, 45, 0});
    check("set up");
    root->GetTransform().SetLocalPosition({-4, 0, 2});
    check("the root moved");
    root->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    check("the root grew");
    mid->GetTransform().SetLocalRotation(eng::EulerToQuat({0, 0, 77}));
    check("the middle turned");
    leaf->GetTransform().SetPosition({5, 5, 5});
    check("the leaf was placed in world space");
    leaf->SetParent(other);
    check("the leaf moved under another root, keeping its place");
    other->GetTransform().SetLocalPosition({1, 1, 1});
    check("its new parent moved");
    leaf->SetParent(mid, false);
    check("back under the middle, keeping its local values");
    mid->SetParent(nullptr);
    root->GetTransform().SetLocalPosition({9, 9, 9});
    check("the middle became a root; the old root moved alone");
}

}  // namespace

namespace {

// A value for a coordinate: mostly plain numbers, often the awkward ones.
float Awkward(std::mt19937& rng, float near) {
    const float special[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -1.0f,
                             near,
                             -near,
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    std::uniform_int_distribution<int> pick(0, 19);
    const int k = pick(rng);
    if (k < 10) return special[k];
    if (k < 13) return std::ldexp(std::uniform_real_distribution<float>(-1, 1)(rng), k * 10 - 120);
    return std::uniform_real_distribution<float>(-60, 60)(rng);
}

bool SameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

}  // namespace

// Solving a point into a space that only moves and mirrors takes a short way; over many random
// hierarchies of mirrors, turns and places (zeros of both signs, equal coordinates, extremes),
// it must give what the full inverse gives, to the bit, and SetPosition with it.
TEST(Transform, InverseOfAMovingMirrorMatchesTheFullInverseToTheBit) {
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> coin(0, 1);
    const Vec3 turns[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {90, 0, 0}, {0, 180, 0}, {10, 20, 30}};
    eng::World world;
    int shortWays = 0;
    for (int round = 0; round < 4000; ++round) {
        eng::GameObject* root = world.CreateObject("root");
        eng::GameObject* child = root->CreateChild("child");
        for (eng::GameObject* o : {root, child}) {
            eng::Transform& t = o->GetTransform();
            const float near = std::uniform_real_distribution<float>(-30, 30)(rng);
            t.SetLocalPosition({Awkward(rng, near), Awkward(rng, near), Awkward(rng, near)});
            t.SetLocalScale(Vec3(coin(rng) ? 1 : -1, coin(rng) ? 1 : -1, coin(rng) ? 1 : -1));
            t.SetLocalEulerAngles(turns[std::uniform_int_distribution<int>(0, 5)(rng)]);
        }
        for (const eng::GameObject* space : {root, child}) {
            const eng::Transform& t = space->GetTransform();
            const eng::Mat4& m = t.LocalToWorld();
            for (int k = 0; k < 8; ++k) {
                Vec3 p;
                for (int i = 0; i < 3; ++i)
                    p[i] = k < 2 ? m[3][i] : Awkward(rng, m[3][i]);
                const Vec3 want = eng::Transform::GeneralInverseTransformPoint(m, p);
                const Vec3 got = t.InverseTransformPoint(p);
                ASSERT_TRUE(SameBits(got, want))
                    << "round " << round << ": got " << got.x << "," << got.y << "," << got.z
                    << " want " << want.x << "," << want.y << "," << want.z;
                shortWays += m[0][0] * m[0][0] == 1 && m[1][1] * m[1][1] == 1;
            }
        }
        eng::GameObject* placed = child->CreateChild("placed");
        const Vec3 p(Awkward(rng, 1), Awkward(rng, 2), Awkward(rng, 3));
        placed->GetTransform().SetPosition(p);
        const Vec3 want =
            eng::Transform::GeneralInverseTransformPoint(child->GetTransform().LocalToWorld(), p);
        ASSERT_TRUE(SameBits(placed->GetTransform().LocalPosition(), want) ||
                    placed->GetTransform().LocalPosition() == want)
            << "round " << round;
        eng::Destroy(root);
        world.Frame(0.0f);
    }
    EXPECT_GT(shortWays, 10000);  // the mirrors and plain moves came up often enough
}

// A scan that keeps copies of watched places trusts them while the count stays put: every
// change that can move a watched object, and its end, must count; setting a value it already
// has moves nothing and need not.
TEST(Transform, WatchedChangesCountEverythingThatCanMoveAWatchedObject) {
    eng::World world;
    eng::GameObject* o = world.CreateObject("watched");
    eng::GameObject* other = world.CreateObject("other");
    o->GetTransform().Watch();
    uint64_t seen = eng::Transform::WatchedChanges();
    auto counted = [&](const char* what) {
        const uint64_t now = eng::Transform::WatchedChanges();
        EXPECT_GT(now, seen) << what;
        seen = now;
    };
    o->GetTransform().SetLocalPosition({1, 2, 3});
    counted("moved");
    o->GetTransform().SetLocalScale({-1, 1, 1});
    counted("mirrored");
    o->GetTransform().SetLocalEulerAngles({0, 0, 30});
    counted("turned");
    o->GetTransform().SetLocalPosition({1, 2, 3});
    o->GetTransform().SetLocalScale({-1, 1, 1});
    other->GetTransform().SetLocalPosition({5, 5, 5});
    EXPECT_EQ(eng::Transform::WatchedChanges(), seen) << "nothing it holds changed";
    o->SetParent(other, false);
    counted("a new parent");
    eng::Destroy(o);
    world.Frame(0.0f);
    counted("its end");
}
