// The squad in the game's own scene: steering, strays spawning, their arrows and help boxes,
// joining, deaths and the lead passing on, the walk animation and the footprints.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/squad/character_animation.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/squad/rescue.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/game_scene.h"
#include "scene/squad_templates.h"
#include "tests/game/play_fixture.h"

namespace {

class SquadTest : public game_test::PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        squad_ = SCR_PlayerSubSpawner::Instance();
        flow_ = SCR_Gameplay::instance.Get();
        ASSERT_NE(squad_, nullptr);
        ASSERT_NE(flow_, nullptr);
        // Strays every 2 s, placed 2 units beyond the edge.
        squad_->intervalSpawn = {2, 2};
        squad_->distanceSpawn = {2, 2};
    }

    // What the steering does with a drag: the same velocity for every member of the squad.
    void Steer(eng::Vec2 direction) {
        squad_->playerDirection = direction;
        for (SCR_Player* p : squad_->players)
            p->Move(direction);
    }

    SCR_PlayerSubSpawner* squad_ = nullptr;
    SCR_Gameplay* flow_ = nullptr;
};

TEST_F(SquadTest, MenuLeavesTheLeaderAloneAndARunPutsItUnderTheShopFigure) {
    ASSERT_EQ(squad_->players.size(), 1u);
    EXPECT_TRUE(squad_->unFolloweryet.empty());
    EXPECT_TRUE(Leader()->isInvisible);
    StartRun();
    EXPECT_FALSE(Leader()->isInvisible);
    ASSERT_NE(Leader()->characterAnimation.Get(), nullptr);
    const eng::Vec3 figure = Leader()->Visual()->GetTransform().Position();
    const eng::Vec3 feet = Leader()->GetTransform().Position();
    EXPECT_NEAR(figure.z - feet.z, SCR_Player::OFFSET_Y_WITH_ANIM, 1e-5);
    EXPECT_NEAR(figure.x, feet.x, 1e-5);
}

TEST_F(SquadTest, StraysSpawnAfterTheIntervalOnlyWhileNoneWaitsAndJoinAtTheSquadsDirection) {
    StartRun();
    Frames(116);  // 1.95 s of play
    EXPECT_TRUE(squad_->unFolloweryet.empty());
    Frames(5);
    ASSERT_EQ(squad_->unFolloweryet.size(), 1u);
    SCR_Player* stray = squad_->unFolloweryet.front();
    EXPECT_FALSE(SCR_Gameplay::IsInScreen(stray->GetTransform().Position(), 0));
    EXPECT_TRUE(stray->isInvisible);

    // However long it waits, no second stray comes.
    Frames(600);
    EXPECT_EQ(squad_->unFolloweryet.size(), 1u);

    // Before the first drag the squad stands, so the stray joins standing.
    stray->GetTransform().SetPosition(Leader()->GetTransform().Position() + eng::Vec3(0.8f, 0, 0));
    Frames(2);
    ASSERT_EQ(squad_->players.size(), 2u);
    EXPECT_EQ(squad_->players[1], stray);
    EXPECT_FALSE(stray->isInvisible);
    EXPECT_TRUE(stray->WasFirstMove);
    EXPECT_EQ(stray->speedX, 0);
    EXPECT_EQ(stray->speedZ, 0);

    // The next stray comes 2 s after the join, not after the spawn.
    Frames(115);
    EXPECT_TRUE(squad_->unFolloweryet.empty());
    Frames(6);
    EXPECT_EQ(squad_->unFolloweryet.size(), 1u);

    // After a drag, a stray takes the squad's direction at full speed.
    Steer({0, 1});
    SCR_Player* walker = Recruit();
    EXPECT_EQ(walker->speedX, 0);
    EXPECT_FLOAT_EQ(walker->speedZ, SCR_Player::SPEED);
}

TEST_F(SquadTest, SteeringMovesEveryMemberAlikeAndKeepsTheirOffsets) {
    StartRun();
    Recruit();
    Recruit();
    ASSERT_EQ(squad_->players.size(), 3u);
    std::vector<eng::Vec3> before;
    for (const SCR_Player* p : squad_->players)
        before.push_back(p->GetTransform().Position());
    Steer({0.6f, 0.8f});
    Frames(30);
    for (size_t i = 0; i < squad_->players.size(); ++i) {
        const SCR_Player* p = squad_->players[i];
        EXPECT_FLOAT_EQ(p->speedX, 6);
        EXPECT_FLOAT_EQ(p->speedZ, 8);
        const eng::Vec3 moved = p->GetTransform().Position() - before[i];
        EXPECT_NEAR(moved.x, 3, 1e-3);
        EXPECT_NEAR(moved.z, 4, 1e-3);
        EXPECT_EQ(p->playerState, AnimationState::RUN);
    }
    // A walking survivor is drawn by its depth: y follows z.
    const eng::Vec3 at = Leader()->GetTransform().Position();
    EXPECT_NEAR(at.y, 2 - 0.1f * at.z, 1e-5);
}

TEST_F(SquadTest, DeathsHandTheLeadOnAndTheLastOneIsTheGameOver) {
    StartRun();
    SCR_Player* first = Leader();
    SCR_Player* second = Recruit();
    SCR_Player* third = Recruit();
    first->Die(nullptr);
    EXPECT_EQ(Leader(), second);
    EXPECT_EQ(squad_->died, std::vector<SCR_Player*>{first});
    EXPECT_EQ(first->playerState, AnimationState::DIE);
    EXPECT_TRUE(first->isInvisible);
    EXPECT_EQ(InUse(game::SurvivorBurstTemplate()).size(), 1u);  // the burst, from the pool

    // Walking over the body recruits nobody. It fell beside the others, so the squad first
    // leaves it behind and then walks back across it: a fresh touch, not one still going on.
    const eng::Vec3 body = first->GetTransform().Position();
    Steer({-1, 0});
    Frames(30);  // 5 units away
    ASSERT_GT(body.x - second->GetTransform().Position().x, 4);
    Steer({1, 0});
    Frames(60);  // and 5 units beyond it
    Steer({0, 0});
    ASSERT_GT(second->GetTransform().Position().x - body.x, 4);
    EXPECT_EQ(squad_->players.size(), 2u);
    EXPECT_EQ(squad_->died, std::vector<SCR_Player*>{first});

    second->Die(nullptr);
    EXPECT_EQ(Leader(), third);
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    third->Die(nullptr);
    EXPECT_EQ(SCR_Gameplay::State, GameState::DEFEAT);
    EXPECT_EQ(squad_->players, std::vector<SCR_Player*>{third});
    EXPECT_EQ(squad_->died.size(), 2u);
    // A second report changes no list.
    third->Die(nullptr);
    EXPECT_EQ(squad_->players.size(), 1u);
    EXPECT_EQ(squad_->died.size(), 2u);
}

TEST_F(SquadTest, OneHitKillsOnlyInPlayAndAnAttackerKnocksTheBodyBackWithThreeSplats) {
    StartRun();
    SCR_Player* leader = Leader();
    eng::GameObject* attacker = world_->CreateObject("zombie");
    attacker->GetTransform().SetPosition(leader->GetTransform().Position() - eng::Vec3(1, 0, 0));
    SCR_Gameplay::State = GameState::VICTORY;
    leader->Damage(5, attacker);
    EXPECT_NE(leader->playerState, AnimationState::DIE);
    SCR_Gameplay::State = GameState::PLAYING;

    Recruit();  // so the death is not the last
    const eng::Vec3 p = leader->GetTransform().Position();
    leader->Damage(5, attacker);
    EXPECT_EQ(leader->playerState, AnimationState::DIE);
    EXPECT_EQ(InUse(game::BloodSplatTemplate()).size(), 2u);
    Frames(30);
    EXPECT_EQ(InUse(game::BloodSplatTemplate()).size(), 3u);
    // The body slid 2 units away from the attacker; the feet stayed.
    const eng::Vec3 body = leader->Visual()->GetTransform().Position();
    EXPECT_NEAR(body.x, p.x + 2, 1e-3);
    EXPECT_NEAR(leader->GetTransform().Position().x, p.x, 1e-5);
}

TEST_F(SquadTest, WalkAnimationAndFacingFollowTheVelocity) {
    StartRun();
    SCR_Player* p = Leader();
    struct Case {
        float x, z;
        AnimationState state;
        float facing;
    };
    for (const Case& c :
         {Case{0.005f, -0.005f, AnimationState::IDLE, 1}, Case{0.0051f, 0, AnimationState::RUN, 1},
          Case{0, -0.0051f, AnimationState::RUN, 1}, Case{-0.001f, 0, AnimationState::IDLE, -1},
          Case{0, 0, AnimationState::IDLE, 1}}) {
        p->speedX = c.x;
        p->speedZ = c.z;
        Frames(1);
        EXPECT_EQ(p->playerState, c.state) << c.x << ", " << c.z;
        EXPECT_EQ(p->GetTransform().LocalScale().x, c.facing) << c.x;
        EXPECT_EQ(p->Visual()->GetTransform().LocalScale().x, c.facing) << c.x;
    }
}

TEST_F(SquadTest, FootprintsAlternateFeetEveryThreeQuartersOfAUnit) {
    StartRun();
    Steer({1, 0});  // 1/6 unit a frame
    Frames(4);
    EXPECT_TRUE(InUse(game::FootprintTemplate()).empty());
    Frames(1);
    auto prints = InUse(game::FootprintTemplate());
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0]->GetTransform().LocalScale(), eng::Vec3(1, 1, 1));
    EXPECT_NEAR(prints[0]->GetTransform().LocalEulerAngles().y, 90, 1e-3);  // along +x
    Frames(5);
    prints = InUse(game::FootprintTemplate());
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1]->GetTransform().LocalScale(), eng::Vec3(-1, 1, 1));
    // They fade out and go back to the pool after 3 s.
    Steer({0, 0});
    Frames(181);
    EXPECT_TRUE(InUse(game::FootprintTemplate()).empty());
}

TEST_F(SquadTest, ArrowSitsAtTheEdgeOnTheLineToTheStrayAndHidesWhileItIsInSight) {
    StartRun();
    const eng::Vec3 leader = Leader()->GetTransform().Position();
    const float icon = 1.0f;  // the scene's icon margin
    struct Case {
        eng::Vec3 stray;
        eng::Vec3 arrow;
    };
    const float top = SCR_Gameplay::Top();
    const float right = SCR_Gameplay::Right();
    for (const Case& c : {Case{{leader.x, 0, 40}, {leader.x, 0, top - icon}},
                          Case{{30, 0, leader.z}, {right - icon, 0, leader.z}}}) {
        SCR_Player* stray = squad_->Spawn(c.stray, true);
        SCR_FindingArrow* arrow = nullptr;
        for (eng::GameObject* o : InUse(game::FindingArrowTemplate()))
            if (o->GetComponent<SCR_FindingArrow>()->Target() == stray->GetGameObject())
                arrow = o->GetComponent<SCR_FindingArrow>();
        ASSERT_NE(arrow, nullptr);
        const eng::Vec3 at = arrow->GetTransform().Position();
        EXPECT_NEAR(at.x, c.arrow.x, 1e-4);
        EXPECT_NEAR(at.z, c.arrow.z, 1e-4);
        EXPECT_TRUE(arrow->sprite->ActiveSelf());
        // It points at the stray: its +x lies along the line from the leader.
        const eng::Vec3 axis = arrow->GetTransform().Right();
        const eng::Vec3 toStray = glm::normalize(c.stray - eng::Vec3(leader.x, 0, leader.z));
        EXPECT_NEAR(glm::dot(axis, toStray), 1, 1e-4);

        // In sight the picture hides but the arrow keeps tracking; a stray switched off frees it.
        stray->GetTransform().SetPosition(leader + eng::Vec3(2, 0, 2));
        Frames(1);
        EXPECT_FALSE(arrow->sprite->ActiveSelf());
        EXPECT_TRUE(arrow->GetGameObject()->ActiveSelf());
        stray->GetGameObject()->SetActive(false);
        Frames(1);
        EXPECT_FALSE(arrow->GetGameObject()->ActiveSelf());
    }
    EXPECT_TRUE(eng::LogContains("x < y"));
}

TEST_F(SquadTest, HelpBoxOpensOnceWhenTheLeaderComesNear) {
    StartRun();
    const eng::Vec3 leader = Leader()->GetTransform().Position();
    squad_->Spawn(leader + eng::Vec3(6, 0, 0), true);
    auto boxes = InUse(game::HelpBoxTemplate());
    ASSERT_EQ(boxes.size(), 1u);
    auto* box = boxes[0]->GetComponent<SCR_HelpBox>();
    Frames(1);
    EXPECT_FALSE(box->wasOpened);
    box->GetTransform().SetPosition(leader + eng::Vec3(3.9f, 0, 0));
    Frames(1);
    EXPECT_TRUE(box->wasOpened);
    EXPECT_TRUE(box->animator->IsInState("Opened"));
}

TEST_F(SquadTest, NearestEnemyIsStrictlyInRangeTargetableAndEarlierOnATie) {
    StartRun();
    eng::GameObject* bomb = PlaceEnemy({1, 5, 0}, false);  // closest on the ground, not a target
    eng::GameObject* a = PlaceEnemy({3, 0, 0});
    PlaceEnemy({0, 0, -3});
    EXPECT_NE(bomb, nullptr);
    EXPECT_EQ(Leader()->GetNearestEnemy(5), a);
    EXPECT_EQ(Leader()->GetNearestEnemy(3), nullptr);
}

// The guns search a kept copy of the enemies' places; between two searches of one frame,
// whatever moves, ends, re-parents or re-lists an enemy must show in the next answer.
TEST_F(SquadTest, NearestEnemyFollowsEveryChangeBetweenTwoSearches) {
    StartRun();
    eng::GameObject* a = PlaceEnemy({3, 0, 0});
    eng::GameObject* b = PlaceEnemy({0, 0, 4});
    eng::GameObject* c = PlaceEnemy({-5, 0, 0});
    SCR_Player* leader = Leader();
    const eng::Vec3 home = leader->GetTransform().Position();
    EXPECT_EQ(leader->GetNearestEnemy(10), a);

    b->GetTransform().SetPosition(home + eng::Vec3(0, 0, 2));
    EXPECT_EQ(leader->GetNearestEnemy(10), b) << "moved nearer";
    b->GetTransform().Translate({0, 0, 4});
    EXPECT_EQ(leader->GetNearestEnemy(10), a) << "moved away";

    a->GetComponent<game_test::StandInEnemy>()->targetable = false;
    EXPECT_EQ(leader->GetNearestEnemy(10), c) << "no longer a target";
    a->GetComponent<game_test::StandInEnemy>()->targetable = true;

    eng::GameObject* holder = world_->CreateObject("holder");
    holder->GetTransform().SetLocalPosition(home + eng::Vec3(0, 0, 20));
    a->SetParent(holder);
    EXPECT_EQ(leader->GetNearestEnemy(10), a) << "a new parent, same place";
    holder->GetTransform().SetLocalPosition(home + eng::Vec3(0, 0, 40));
    EXPECT_EQ(leader->GetNearestEnemy(10), c) << "carried off by its parent";
    a->SetParent(nullptr);

    auto& live = SCR_EnemySpawner::Enemies;
    live.erase(live.begin());
    EXPECT_EQ(leader->GetNearestEnemy(10), c) << "a left the list";
    b->GetTransform().SetPosition(home + eng::Vec3(0, 0, 6));
    c->GetTransform().SetLocalScale({-1, 1, 1});
    c->GetTransform().SetPosition(home + eng::Vec3(0, 0, 6));
    EXPECT_EQ(leader->GetNearestEnemy(10), b) << "a tie: the earlier in the list";
    std::swap(live[0], live[1]);
    EXPECT_EQ(leader->GetNearestEnemy(10), c) << "the order changed";

    eng::Destroy(c);
    Frames(1);
    EXPECT_EQ(leader->GetNearestEnemy(10), b) << "c is gone";
}

}  // namespace
