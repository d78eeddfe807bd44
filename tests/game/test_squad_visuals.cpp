// The squad's visuals on their own: sprite-frame timing and pass counts, shell casings under
// per-step gravity with their bounces, and the footprint's fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/data/animation_loader.h"
#include "game/data/modules.h"
#include "game/squad/cartouch.h"
#include "game/squad/character_animation.h"
#include "game/squad/footprint.h"
#include "tests/game/game_test_support.h"

namespace {

constexpr float kDt = 1.0f / 60;

class SquadVisualsTest : public game_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // "Hero" has four frames of each animation, "Default" one.
        Write("Datas/CharacterDatas.txt", "Default,Hero");
        for (const char* anim : {"Idle", "Run", "Die", "Die2", "Win", "Win2", "Win3"})
            for (int i = 0; i < 4; ++i)
                WritePng(std::string("Characters/Hero/") + anim + "/" + anim + "_" +
                         std::to_string(i) + ".png");
        SCR_Modules::InitModules();
        world_ = std::make_unique<eng::World>();
    }
    void TearDown() override {
        world_.reset();
        GameTest::TearDown();
    }

    SCR_CharacterAnimation* Figure() {
        eng::GameObject* o = world_->CreateObject("figure");
        auto* anim = o->AddComponent<SCR_CharacterAnimation>();
        anim->spriteRenderer = o->AddComponent<eng::SpriteRenderer>();
        anim->characterName = "Hero";
        return anim;
    }
    // The index of the shown frame in `frames` after each of n steps (-1 for another sprite).
    std::vector<int> Shown(SCR_CharacterAnimation* anim, const SpriteList& frames, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            world_->Frame(kDt);
            const eng::Sprite* s = anim->spriteRenderer->GetSprite();
            int index = -1;
            for (size_t k = 0; k < frames.size(); ++k)
                if (frames[k] == s) index = static_cast<int>(k);
            out.push_back(index);
        }
        return out;
    }
    const SCR_CharacterSpriteSet& Hero() const {
        return SCR_Modules::GetModule<SCR_AnimationLoader>()->GetCharacter("Hero");
    }

    std::unique_ptr<eng::World> world_;
};

TEST_F(SquadVisualsTest, FramesComeEveryThirdStepAtTwentyFourFpsAndPassesStopOnTheLastFrame) {
    SCR_CharacterAnimation* anim = Figure();
    world_->Frame(kDt);
    anim->Play(AnimationState::DIE, 1);
    EXPECT_EQ(Shown(anim, Hero().die_1, 13),
              (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_FALSE(anim->IsRunning());
    EXPECT_EQ(anim->currentState, AnimationState::DIE);

    anim->Play(AnimationState::IDLE, -1);
    EXPECT_EQ(Shown(anim, Hero().idle, 15),
              (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0}));
    EXPECT_TRUE(anim->IsRunning());

    // Twice through, then it rests on the last frame.
    anim->Play(AnimationState::RUN, 2);
    const std::vector<int> run = Shown(anim, Hero().run, 27);
    EXPECT_EQ(run[12], 0);
    EXPECT_EQ(run[26], 3);
    EXPECT_FALSE(anim->IsRunning());
}

TEST_F(SquadVisualsTest, PlayRestartsAndZeroPassesKeepTheShownSprite) {
    SCR_CharacterAnimation* anim = Figure();
    anim->Play(AnimationState::RUN, -1);
    Shown(anim, Hero().run, 7);
    EXPECT_EQ(anim->currentIndex, 3);
    anim->Play(AnimationState::RUN, -1);
    EXPECT_EQ(Shown(anim, Hero().run, 1), std::vector<int>{0});

    const eng::Sprite* before = anim->spriteRenderer->GetSprite();
    anim->Play(AnimationState::DIE, 0);
    Shown(anim, Hero().die_1, 6);
    EXPECT_EQ(anim->spriteRenderer->GetSprite(), before);

    // An unknown character plays the "Default" set.
    anim->characterName = "Nobody";
    anim->Play(AnimationState::IDLE, -1);
    world_->Frame(kDt);
    EXPECT_EQ(anim->spriteRenderer->GetSprite(),
              SCR_Modules::GetModule<SCR_AnimationLoader>()->GetDefault().idle.front());
}

// Counts the fixed steps the frame loop runs.
struct StepCounter : eng::Component {
    int steps = 0;
    void FixedUpdate() { ++steps; }
};

TEST_F(SquadVisualsTest, CasingLosesZSpeedPerFixedStepBouncesUpAndLeavesAfterTwoSeconds) {
    eng::GameObject* o = world_->CreateObject("casing");
    auto* body = o->AddComponent<eng::Rigidbody>();
    auto* casing = o->AddComponent<SCR_Cartouch>();
    auto* counter = world_->CreateObject("counter")->AddComponent<StepCounter>();
    world_->Frame(kDt);
    casing->FlyLeft();
    const eng::Vec3 v0 = body->velocity;
    EXPECT_GE(v0.x, -5.0f);
    EXPECT_LE(v0.x, -2.5f);
    EXPECT_GE(v0.z, 10.0f);
    EXPECT_LE(v0.z, 20.0f);

    const int start = counter->steps;
    for (int i = 0; i < 12; ++i)  // 0.2 s
        world_->Frame(kDt);
    const int steps = counter->steps - start;
    EXPECT_GT(steps, 8);
    EXPECT_NEAR(body->velocity.z, v0.z - 0.9f * static_cast<float>(steps), 1e-4);
    EXPECT_EQ(body->velocity.x, v0.x);

    // Past 0.4 s: a quarter of the sideways speed and upwards again, whatever it was doing.
    body->velocity.z = -8;
    for (int i = 0; i < 13; ++i)
        world_->Frame(kDt);
    EXPECT_NEAR(body->velocity.x, v0.x * 0.25f, 1e-5);
    EXPECT_GT(body->velocity.z, 0);
    EXPECT_NEAR(casing->gravityCoef, 0.3f, 1e-6);

    for (int i = 0; i < 95 && o->ActiveSelf(); ++i)
        world_->Frame(kDt);
    EXPECT_TRUE(o->ActiveSelf());
    for (int i = 0; i < 2; ++i)
        world_->Frame(kDt);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(SquadVisualsTest, FootprintFadesLinearlyAndGoesBackToThePoolAtThreeSeconds) {
    eng::GameObject* o = world_->CreateObject("footprint");
    auto* print = o->AddComponent<SCR_Footprint>();
    auto* sprite = o->CreateChild("Print")->AddComponent<eng::SpriteRenderer>();
    // Opaque to clear in a straight line: three quarters, half and a quarter left.
    int frame = 0;
    for (const auto& [until, alpha] : {std::pair{45, 0.75f}, {90, 0.5f}, {135, 0.25f}}) {
        for (; frame < until; ++frame)
            world_->Frame(kDt);
        EXPECT_NEAR(sprite->GetColor().a, alpha, 1e-3) << "frame " << frame;
    }
    // On the ground, nearly clear, up to its last frame short of three seconds, and gone at
    // the frame whose age reaches them (181 frames, as the sum of 180 falls a hair short).
    for (; frame < 179; ++frame) {
        world_->Frame(kDt);
        ASSERT_TRUE(o->ActiveSelf()) << "frame " << frame;
    }
    EXPECT_NEAR(sprite->GetColor().a, 1.0f / 180, 1e-3);
    world_->Frame(kDt);
    world_->Frame(kDt);
    EXPECT_FALSE(o->ActiveSelf());
    // Reset for its next use: opaque and new.
    EXPECT_EQ(sprite->GetColor().a, 1);
    EXPECT_EQ(print->time, 0);
}

}  // namespace
