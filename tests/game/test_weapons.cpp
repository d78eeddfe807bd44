// The guns, bullets and their hits: turning, the fly-in, target choice around the leader, the
// cadence, the flight and the hit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/weapons/bullet.h"
#include "game/weapons/gun.h"
#include "game/weapons/sword.h"
#include "scene/weapon_templates.h"
#include "tests/game/play_fixture.h"

namespace {

using game_test::kFrame;

struct TurnCase {
    float facing;  // the owner's scale x before the turn
    float from;    // local angle
    float target;  // ground angle
    float step;    // degrees this frame
    float local;   // local angle after the turn
    float facingAfter;
};

TEST(WeaponTurn, TurnsTheShortWaySnapsWithinAStepAndTurnsTheOwnerRoundKeepingItsAim) {
    const std::vector<TurnCase> cases{
        {1, 350, 10, 5, 355, 1},       // up through 360, not down through 180
        {1, 10, 190, 5, 15, 1},        // exactly opposite: the direct way
        {1, 80, 88, 5, 88, 1},         // 85 after the turn is within a step: snaps
        {1, 85, 90, 10, 90, 1},        // straight up leaves the facing alone
        {1, 265, 270, 10, 270, 1},     // and so does straight down
        {1, 90, 90.5f, 1, 89.5f, -1},  // just past up: faces left, same ground aim
        // Facing left, the mirrored aim just past up turns it right again, still aiming at
        // 89.5 on the ground rather than jumping to 90.5.
        {-1, 90, 89.5f, 1, 89.5f, 1},
    };
    eng::World world;
    world.Frame(kFrame);
    for (const TurnCase& c : cases) {
        eng::GameObject* owner = world.CreateObject("owner");
        owner->GetTransform().SetLocalScale({c.facing, 1, 1});
        eng::GameObject* held = owner->CreateChild("weapon");
        auto* weapon = held->AddComponent<SCR_Weapon>();
        weapon->owner = owner;
        held->GetTransform().SetLocalEulerAngles({0, 0, c.from});
        const float rate =
            c.step / (eng::Time::DeltaTime() * (std::fabs(std::sin(glm::radians(c.from))) + 0.7f));
        weapon->UpdateAngle(c.target, rate);
        EXPECT_NEAR(held->GetTransform().LocalEulerAngles().z, c.local, 1e-3)
            << c.from << " -> " << c.target;
        EXPECT_EQ(owner->GetTransform().LocalScale().x, c.facingAfter)
            << c.from << " -> " << c.target;
        const float ground = c.facingAfter < 0 ? 180 - c.local : c.local;
        if (c.local == c.target || c.facingAfter != c.facing) {
            EXPECT_NEAR(ground, c.target, 1e-3);
        }
    }
}

class GunTest : public game_test::PlayTest {
  protected:
    static SCR_Gun* GunOf(const SCR_Player* p) { return p->gun->GetComponent<SCR_Gun>(); }
};

TEST_F(GunTest, FliesInParkedAndIsInUseOnlyWhenItsFlightEnds) {
    StartRun();
    SCR_Gun* gun = GunOf(Leader());
    ASSERT_TRUE(gun->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(gun->isUsing);
    const eng::GameObject* picture = gun->sprite->GetGameObject();
    EXPECT_GT(glm::distance(picture->GetTransform().Position(), gun->GetTransform().Position()), 9);
    Seconds(0.3f);
    EXPECT_FALSE(gun->isUsing);
    Seconds(0.3f);
    EXPECT_TRUE(gun->isUsing);
    EXPECT_NEAR(glm::length(picture->GetTransform().LocalPosition()), 0, 1e-4);
}

TEST_F(GunTest, AResetSurvivorsGunIsParkedAndHoldsItsFireWhenBackInPlay) {
    StartRun();
    Seconds(0.6f);
    SCR_Gun* gun = GunOf(Leader());
    ASSERT_TRUE(gun->isUsing);
    Leader()->Reset();
    EXPECT_FALSE(gun->isUsing);

    // Back in play with its gun object still active: no fly-in, so no aim and no fire.
    Leader()->Play();
    PlaceEnemy({1, 0, 1});
    const float nextFire = gun->nextFire;
    Seconds(1);
    EXPECT_EQ(gun->nextFire, nextFire);
    EXPECT_TRUE(InUse(game::BulletTemplate()).empty());
}

TEST_F(GunTest, RestsBesideABombZombieAndFiresAtTheNearestTargetInRangeAtItsCadence) {
    StartRun();
    Seconds(0.6f);
    SCR_Gun* gun = GunOf(Leader());
    ASSERT_TRUE(gun->isUsing);
    PlaceEnemy({1, 0, 1}, false);  // a standing bomb zombie, right beside the leader
    Seconds(1);
    EXPECT_TRUE(gun->isIdle);
    EXPECT_TRUE(InUse(game::BulletTemplate()).empty());
    EXPECT_TRUE(Leader()->lookBySelf);
    EXPECT_NEAR(gun->GetTransform().LocalEulerAngles().z, gun->idleRotation, 1e-3);

    // Out of range, nearest in range (to the left), farther in range (above).
    PlaceEnemy({-gun->rangeAttack - 1, 0, 0});
    eng::GameObject* nearest = PlaceEnemy({-gun->rangeAttack + 1.5f, 0, 0});
    PlaceEnemy({0, 0, gun->rangeAttack - 0.5f});
    std::vector<double> shots;
    float lastNext = gun->nextFire;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (gun->nextFire != lastNext) shots.push_back(eng::Time::Now());
        lastNext = gun->nextFire;
    }
    EXPECT_FALSE(gun->isIdle);
    EXPECT_FALSE(Leader()->lookBySelf);
    EXPECT_LT(Leader()->GetTransform().LocalScale().x, 0);  // turned to face it
    const eng::Vec3 from = gun->GetTransform().Position();
    const eng::Vec3 to = nearest->GetTransform().Position();
    const float expected = glm::degrees(std::atan2(to.z - from.z, to.x - from.x)) + 360;
    EXPECT_NEAR(gun->targetAngle, expected, 1e-2);
    // One shot per cooldown at most, with none missed while the target stays in range.
    ASSERT_GE(shots.size(), 6u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], gun->cooldown, kFrame + 1e-4);
    // The bullets in flight head for it.
    for (eng::GameObject* b : InUse(game::BulletTemplate())) {
        const eng::Vec3 v = b->GetComponent<SCR_Bullet>()->speed;
        EXPECT_LT(v.x, 0);
        EXPECT_NEAR(glm::length(v), SCR_Bullet::SPEED, 1e-3);
    }
}

TEST_F(GunTest, AFollowersGunAimsAtTheEnemyNearestTheLeader) {
    StartRun();
    SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    const eng::Vec3 p = Leader()->GetTransform().Position();
    SCR_Player* follower = squad->Spawn(p + eng::Vec3(0.5f, 0, 0), false);
    Frames(2);
    ASSERT_EQ(squad->players.size(), 2u);
    follower->GetTransform().SetPosition(p + eng::Vec3(4, 0, 0));
    Seconds(0.6f);
    SCR_Gun* gun = GunOf(follower);
    ASSERT_TRUE(gun->isUsing);
    PlaceEnemy({-3, 0, 0});    // nearest the leader, 7 from the follower
    PlaceEnemy({7.4f, 0, 0});  // 3.4 from the follower
    Frames(1);
    EXPECT_GT(gun->targetAngle, 90);
    EXPECT_LT(gun->targetAngle, 270);
}

TEST_F(GunTest, ItsBulletsHurtAZombieInPlayAndAfterTheWinOnly) {
    StartRun();
    Seconds(0.6f);
    const struct {
        GameState state;
        bool hurts;
    } cases[] = {{GameState::PLAYING, true},
                 {GameState::VICTORY, true},
                 {GameState::WELCOME, false},
                 {GameState::DEFEAT, false}};
    for (const auto& c : cases) {
        SCR_Gameplay::State = GameState::PLAYING;
        SCR_Enemy* zombie = SpawnEnemy(EnemyType::ZOMBIE, {3, 0, 0});
        const int full = zombie->health;
        SCR_Gameplay::State = c.state;
        const size_t sprays = world_->Roots().size();
        Seconds(0.5f);
        // The bullet always stops on the enemy and sprays; only the enemy decides the harm.
        EXPECT_GT(world_->Roots().size(), sprays) << GameStateName(c.state);
        if (c.hurts)
            EXPECT_LT(zombie->health, full) << GameStateName(c.state);
        else
            EXPECT_EQ(zombie->health, full) << GameStateName(c.state);
        zombie->GetGameObject()->SetActive(false);
        SCR_EnemySpawner::Enemies.clear();
        Seconds(0.5f);
    }
}

TEST_F(GunTest, ASwordKillsTheEnemyItsBladeTouchesEvenWhenNotInUse) {
    StartRun();
    SCR_Enemy* zombie = SpawnEnemy(EnemyType::ZOMBIE, {3, 0, 0});
    zombie->child->AddComponent<eng::CircleCollider2D>()->radius = 0.4f;
    auto slash = std::make_shared<eng::AnimatorController>();
    slash->AddBool("Slash").AddState("Rest", nullptr);
    eng::GameObject* blade = world_->CreateObject("sword");
    blade->AddComponent<eng::Animator>(slash);
    auto* sword = blade->AddComponent<SCR_Sword>();
    blade->AddComponent<eng::BoxCollider2D>()->size = {1, 0.3f};
    Frames(1);
    EXPECT_FALSE(sword->isUsing);
    EXPECT_TRUE(blade->GetComponent<eng::Animator>()->GetBool("Slash"));
    EXPECT_NE(zombie->state, EnemyState::DIE);
    blade->GetTransform().SetPosition(zombie->GetTransform().Position());
    Frames(2);
    EXPECT_EQ(zombie->state, EnemyState::DIE);
}

class BulletTest : public game_test::PlayTest {
  protected:
    SCR_Bullet* Shoot(eng::Vec3 from, float angle) {
        auto* bullet = SCR_Pool::GetFreeObject(game::BulletTemplate())->GetComponent<SCR_Bullet>();
        bullet->SetPosition(from);
        bullet->SetTarget(angle);
        return bullet;
    }
    std::vector<eng::GameObject*> Hits() const {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : world_->Roots())
            if (o->Name() == "BulletHit" && o->ActiveSelf()) out.push_back(o);
        return out;
    }
};

TEST_F(BulletTest, FliesStraightAtThirtyUnitsAtTheDepthRulesHeightAndStopsPastTheTop) {
    StartRun();
    const float cx = (SCR_Gameplay::Left() + SCR_Gameplay::Right()) / 2;
    const float cz = (SCR_Gameplay::Top() + SCR_Gameplay::Bottom()) / 2;
    SCR_Bullet* bullet = Shoot({cx, 0, cz}, 90);
    Frames(6);
    const eng::Vec3 at = bullet->GetTransform().Position();
    EXPECT_NEAR(at.x, cx, 1e-4);
    EXPECT_NEAR(at.z, cz + 30 * 6 * kFrame, 1e-3);
    EXPECT_NEAR(at.y, 2 - 0.1f * at.z, 1e-4);
    while (bullet->GetTransform().Position().z + 30 * kFrame <= SCR_Gameplay::Top()) {
        Frames(1);
        ASSERT_TRUE(bullet->GetGameObject()->ActiveSelf());
    }
    Frames(1);
    EXPECT_FALSE(bullet->GetGameObject()->ActiveSelf());
}

TEST_F(BulletTest, AHitOnAnEnemyStopsItAndLeavesASprayMirroredWhenFlyingLeft) {
    StartRun();
    const eng::Vec3 start = Leader()->GetTransform().Position() + eng::Vec3(0, 0, 3);
    auto target = [&](eng::Vec3 at, const char* tag) {
        eng::GameObject* o = world_->CreateObject("target");
        o->SetTag(tag);
        o->AddComponent<eng::SphereCollider>()->radius = 0.4f;
        o->GetTransform().SetPosition(at);
    };
    target(start + eng::Vec3(-1.5f, 0, 0), "Untagged");  // passed through
    target(start + eng::Vec3(-3, 0, 0), "Enemy");
    SCR_Bullet* left = Shoot(start, 180);
    Seconds(0.2f);
    EXPECT_FALSE(left->GetGameObject()->ActiveSelf());
    std::vector<eng::GameObject*> hits = Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->GetTransform().LocalScale().x, -1);
    EXPECT_LT(hits[0]->GetTransform().Position().x, start.x - 2);

    target(start + eng::Vec3(3, 0, 0), "Enemy");
    Shoot(start, 0);
    Seconds(0.2f);
    hits = Hits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1]->GetTransform().LocalScale().x, 1);
    // The sprays fade and go back to the pool.
    Seconds(1);
    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(SCR_Pool::GetObjectList(game::BulletHitTemplate()).size(), 2u);
}

}  // namespace
