#include <gtest/gtest.h>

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

}  // namespace
