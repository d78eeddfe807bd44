// The enemies in the game's own scene: hits, deaths and knock-backs, strikes on the leader, the
// bomb zombie's fuse and blast, the dog's bar and pace, the duck's flight, the spawner's draws
// and groups, and the level progress bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/difficult_manager.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/enemy_variants.h"
#include "game/enemies/health_bar.h"
#include "game/squad/character_animation.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/progress_bar.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "game/world/coin_spawner.h"
#include "scene/enemy_templates.h"
#include "scene/game_scene.h"
#include "scene/squad_templates.h"
#include "scene/weapon_templates.h"
#include "tests/game/play_fixture.h"

namespace {

// Remembers how many kills the spawner had counted when the coin was laid.
struct KillsWhenLaid : eng::Component {
    // The starting value stays if no spawner exists when the coin is enabled, so "not recorded"
    // differs from a true count of 0.
    int kills = -1;
    void OnEnable() {
        if (const SCR_EnemySpawner* s = SCR_EnemySpawner::Instance()) kills = s->killedEnemies;
    }
};

// The pool list is looked up by this prefab, so the coin spawner and Coins() must both use this
// one object. The function-local static provides it: every call returns the same reference.
const eng::Prefab& TestCoin() {
    static const eng::Prefab prefab{"TestCoin", [](eng::GameObject& root) {
                                        root.AddComponent<SCR_Coin>();
                                        root.AddComponent<KillsWhenLaid>();
                                    }};
    return prefab;
}

// Fixture for the enemy tests: on top of the play scene it keeps the squad, the spawner and the
// game flow at hand, and it swaps the coin template for one that records the kill count. Each test
// starts from the menu and opens the run itself, usually after writing its own data files.
class EnemyTest : public game_test::PlayTest {
  protected:
    // The base set-up has to run first, because the instances looked up here come from the scene.
    // A failed ASSERT in SetUp makes gtest skip the test body, so tests may use the three pointers
    // unchecked.
    void SetUp() override {
        PlayTest::SetUp();
        squad_ = SCR_PlayerSubSpawner::Instance();
        spawner_ = SCR_EnemySpawner::Instance();
        flow_ = SCR_Gameplay::instance.Get();
        ASSERT_NE(squad_, nullptr);
        ASSERT_NE(spawner_, nullptr);
        ASSERT_NE(flow_, nullptr);
        if (!SCR_CoinSpawner::Instance())
            world_->CreateObject("Coins")->AddComponent<SCR_CoinSpawner>();
        SCR_CoinSpawner::Instance()->coinTemplate = &TestCoin();
        // Puts the spawner's own next coin far beyond the time any test reaches, so that the coins
        // counted are those laid by kills.
        SCR_CoinSpawner::Instance()->nextTime = 1e9f;
        flow_->Menu();
    }

    // Lists the coins now in use. The pool's list also holds switched-off coins waiting for reuse,
    // and a reference in it may be empty, hence both checks.
    std::vector<SCR_Coin*> Coins() const {
        std::vector<SCR_Coin*> out;
        for (const auto& ref : SCR_Pool::GetObjectList(TestCoin()))
            if (ref.Get() && ref->ActiveSelf()) out.push_back(ref->GetComponent<SCR_Coin>());
        return out;
    }
    // Tells whether the object is in the spawner's list of live enemies, which is a different
    // question from being active: a fresh corpse is still active but is no longer listed.
    static bool Live(const eng::GameObject* object) {
        for (const auto& ref : SCR_EnemySpawner::Enemies)
            if (ref.Get() == object) return true;
        return false;
    }
    // A bullet's volume on the enemy for one physics step.
    void Shoot(const SCR_Enemy* enemy) {
        // The sphere is placed half a unit from the enemy along z and gets its tag and collider
        // before the frames run, so the first physics step already sees a complete bullet. The
        // last frame lets the destruction take effect before the caller goes on.
        eng::GameObject* bullet = world_->CreateObject("bullet");
        bullet->SetTag("Bullet");
        bullet->AddComponent<eng::SphereCollider>()->radius = 0.2f;
        bullet->GetTransform().SetPosition(enemy->GetTransform().Position() +
                                           eng::Vec3(0, 0, 0.5f));
        Frames(2);
        eng::Destroy(bullet);
        Frames(1);
    }

    SCR_PlayerSubSpawner* squad_ = nullptr;
    SCR_EnemySpawner* spawner_ = nullptr;
    SCR_Gameplay* flow_ = nullptr;
};

// ---- hits and deaths --------------------------------------------------------------------------

TEST_F(EnemyTest, HitsKnockBackAwayFromTheLeaderAndTheKillingHitLeavesHealthAtZero) {
    StartRun();
    SCR_Enemy* zombie = Place(EnemyType::ZOMBIE, {3, 0, 4});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->health, 3);
    eng::Vec3 before = zombie->GetTransform().Position();
    // Splats are counted against this baseline: each hit adds two at once and one more during the
    // frames that follow, so the totals go +2, +3, then +5, +6.
    const size_t splats = InUse(game::BloodSplatTemplate()).size();

    zombie->Damage(1);
    EXPECT_EQ(zombie->health, 2);
    EXPECT_EQ(zombie->state, EnemyState::WALK);
    EXPECT_EQ(InUse(game::BloodSplatTemplate()).size(), splats + 2);
    Frames(40);
    EXPECT_EQ(InUse(game::BloodSplatTemplate()).size(), splats + 3);
    // 2 units straight away from the leader: (3, 4) is 5 away, so (1.2, 1.6) further out.
    eng::Vec3 after = zombie->GetTransform().Position();
    EXPECT_NEAR(after.x - before.x, 1.2f, 1e-3);
    EXPECT_NEAR(after.z - before.z, 1.6f, 1e-3);

    // The hit of 7 on the remaining 2 health must stop at 0, not at -5. All the checks up to the
    // next Frames call hold at once, before any frame has run: the dead zombie has left the live
    // list, lost its collider and stopped.
    zombie->Damage(7);
    EXPECT_EQ(zombie->health, 0);
    EXPECT_EQ(zombie->state, EnemyState::DIE);
    EXPECT_FALSE(Live(zombie->GetGameObject()));
    EXPECT_FALSE(zombie->collider->Enabled());
    EXPECT_EQ(zombie->spriteRenderer->SortingLayerName(), "BodyPart");
    EXPECT_EQ(zombie->curSpeed, 0);
    EXPECT_EQ(InUse(game::BloodSplatTemplate()).size(), splats + 5);
    // No frame has run since "after" was read, so it is also the starting point of the second
    // push. The killing hit pushes by the same 2 units.
    before = after;
    Frames(40);
    EXPECT_EQ(InUse(game::BloodSplatTemplate()).size(), splats + 6);
    after = zombie->GetTransform().Position();
    EXPECT_NEAR(glm::distance(after, before), 2.0f, 1e-3);
    EXPECT_GT(glm::distance(after, LeaderAt()), glm::distance(before, LeaderAt()));
    // The body fades and goes back to the pool.
    Frames(120);
    EXPECT_FALSE(zombie->GetGameObject()->ActiveSelf());
}

// Each marked renderer gets a colour of its own; its quad's place in the built frame is the
// place of the first vertex of that colour.
TEST_F(EnemyTest, TheDeadAndTheirPartsLieUnderTheLivingAndBloodSpraysCoverThem) {
    WritePng("Sprites/Test/Piece.png");
    const eng::Sprite* piece = eng::LoadSprite("Sprites/Test/Piece");
    ASSERT_NE(piece, nullptr);
    StartRun();
    SCR_Enemy* live = Place(EnemyType::ZOMBIE, {2, 0, 2});
    // The body lies nearer the bottom of the screen, so its height alone would put it in front.
    SCR_Enemy* dead = Place(EnemyType::ZOMBIE, {2, 0, 1});
    // The pieces must be set before Die, which throws them out as objects of their own; the loop
    // below finds them among the scene's roots by name.
    dead->parts = {piece, piece};
    dead->Die();
    eng::Instantiate(game::BulletHitTemplate(), live->GetTransform().Position());
    Frames(1);

    std::vector<eng::SpriteRenderer*> parts;
    eng::SpriteRenderer* spray = nullptr;
    for (eng::GameObject* root : world_->Roots()) {
        if (root->Name() == "BodyPart") parts.push_back(root->GetComponent<eng::SpriteRenderer>());
        if (root->Name() == "BulletHit") spray = root->GetComponent<eng::SpriteRenderer>();
    }
    ASSERT_FALSE(parts.empty());
    ASSERT_NE(spray, nullptr);
    eng::SpriteRenderer* survivor = Leader()->characterAnimation->spriteRenderer.Get();
    // The order gives the roles used below: 0 to 2 are the corpse and two of its parts, which must
    // lie under; 3 and 4 are the living zombie and the survivor; 5 is the spray on top.
    std::vector<eng::SpriteRenderer*> marked{dead->spriteRenderer, parts.front(), parts.back(),
                                             live->spriteRenderer, survivor,      spray};
    for (size_t i = 0; i < marked.size(); ++i) {
        if (!marked[i]->GetSprite())
            marked[i]->SetSprite(piece);  // the test art has no enemy frames
        // Red goes from 0.1 to 0.6 in steps of 0.1 while the rest stays fixed, so the packed
        // colours differ and each identifies one entry. If only one part was thrown, entries 1 and
        // 2 are the same renderer and the later colour holds for both.
        marked[i]->SetColor({0.1f * static_cast<float>(i + 1), 0.5f, 0.25f, 1});
    }
    // The vertices read below belong to the last built frame, so one more frame must run after the
    // recolouring.
    Frames(1);

    const auto& vertices = world_->System<eng::RenderSystem>().GetRenderer().FrameVertices();
    // Returns the index of the first vertex with the renderer's colour, or the vertex count if it
    // was not drawn. A lower index means drawn earlier, and so underneath.
    auto place = [&](const eng::SpriteRenderer* r) {
        const uint32_t colour = eng::PackPremultiplied(r->GetColor());
        for (size_t v = 0; v < vertices.size(); ++v)
            if (vertices[v].color == colour) return v;
        return vertices.size();
    };
    // This one check is enough for all six: the comparisons below put the others strictly before
    // the spray, so none of them can have the "not drawn" value either.
    ASSERT_LT(place(spray), vertices.size());
    for (const eng::SpriteRenderer* over : {marked[3], marked[4]}) {
        for (const eng::SpriteRenderer* under : {marked[0], marked[1], marked[2]})
            EXPECT_LT(place(under), place(over));
        EXPECT_LT(place(over), place(spray));
    }
}

TEST_F(EnemyTest, AKillInPlayLaysATenCoinBeforeTheBarCountsItAndOtherwiseNeither) {
    StartRun();
    SCR_Enemy* first = Place(EnemyType::ZOMBIE, {4, 0, 0});
    // Three is a normal zombie's whole health, so this single hit kills.
    first->Damage(3);
    std::vector<SCR_Coin*> coins = Coins();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->value, 10);
    // The coin saw 0 kills when it was enabled, while the spawner has 1 by now: the coin is laid
    // first and the kill is counted after it.
    EXPECT_EQ(coins[0]->GetComponent<KillsWhenLaid>()->kills, 0);
    EXPECT_NEAR(coins[0]->GetTransform().Position().x, first->GetTransform().Position().x, 1e-5);
    EXPECT_EQ(spawner_->killedEnemies, 1);
    EXPECT_EQ(spawner_->progressBar->currentNumber, 1);

    // Outside play a death neither lays a coin nor counts. Both totals therefore stay at the 1
    // left by the first kill, through all three states.
    for (GameState state : {GameState::VICTORY, GameState::DEFEAT, GameState::WELCOME}) {
        SCR_Gameplay::State = state;
        Place(EnemyType::ZOMBIE, {-4, 0, 0})->Die();
        EXPECT_EQ(Coins().size(), 1u) << GameStateName(state);
        EXPECT_EQ(spawner_->killedEnemies, 1) << GameStateName(state);
    }
}

TEST_F(EnemyTest, BulletsHurtInPlayAndVictoryOnly) {
    StartRun();
    // Health expected after one bullet in each state: 3 is untouched, 2 is one hit taken.
    const struct {
        GameState state;
        int health;
    } cases[] = {{GameState::WELCOME, 3},
                 {GameState::PLAYING, 2},
                 {GameState::VICTORY, 2},
                 {GameState::DEFEAT, 3}};
    for (const auto& c : cases) {
        // Each zombie is placed while the game is in play, and the state under test is set only
        // afterwards, so the cases differ in nothing but the state at the moment of the hit.
        SCR_Gameplay::State = GameState::PLAYING;
        SCR_Enemy* zombie = Place(EnemyType::ZOMBIE, {0, 0, 6});
        // Standing still, the zombie stays where the bullet is put.
        zombie->curSpeed = 0;
        SCR_Gameplay::State = c.state;
        Shoot(zombie);
        EXPECT_EQ(zombie->health, c.health) << GameStateName(c.state);
        // Every case uses the same spot, so the zombie is switched off to keep the next bullet
        // from meeting two of them.
        zombie->GetGameObject()->SetActive(false);
    }
}

TEST_F(EnemyTest, ATouchedFollowerMakesTheLeaderTakeTheBlowAndTheNextSurvivorLeads) {
    StartRun();
    // A stray touching an enemy draws no strike.
    SCR_Enemy* zombie = Place(EnemyType::ZOMBIE, {-6, 0, 0});
    zombie->curSpeed = 0;
    squad_->Spawn(zombie->GetTransform().Position(), false);
    Frames(10);
    EXPECT_NE(Leader()->playerState, AnimationState::DIE);
    zombie->GetGameObject()->SetActive(false);

    SCR_Player* first = Leader();
    SCR_Player* second = Recruit({0.5f, 0, 0});
    SCR_Player* third = Recruit({-0.5f, 0, 0});
    // The second survivor is moved 4 units to the leader's right and the zombie is put almost on
    // top of it. The zombie thus touches the follower and not the leader, yet the first strike
    // must kill the leader.
    second->GetTransform().SetPosition(first->GetTransform().Position() + eng::Vec3(4, 0, 0));
    zombie = Place(EnemyType::ZOMBIE, {4, 0, -0.2f});
    zombie->curSpeed = 0;
    Frames(3);
    EXPECT_EQ(first->playerState, AnimationState::DIE);
    EXPECT_NE(second->playerState, AnimationState::DIE);
    EXPECT_EQ(Leader(), second);
    // The next strike, 0.1 s later, lands on the new leader, which is the one it touches.
    Frames(10);
    EXPECT_EQ(second->playerState, AnimationState::DIE);
    EXPECT_EQ(Leader(), third);
    // The zombie still stands by the second survivor, who is dead by now. It does not touch the
    // third, so further time brings no further strike.
    Frames(10);
    EXPECT_NE(third->playerState, AnimationState::DIE);
}

// ---- bomb zombie ------------------------------------------------------------------------------

TEST_F(EnemyTest, BombZombieIsNoTargetTakesNoHarmAndItsBlastKillsExactlyThoseInRange) {
    StartRun();
    SCR_Player* leader = Leader();
    SCR_Player* near1 = Recruit({0.5f, 0, 0});
    SCR_Player* near2 = Recruit({-0.5f, 0, 0});
    SCR_Player* far = Recruit({0, 0, 0.5f});
    // The bomb stands 9 units to the right: it arms at once. By the blast the squad has moved.
    auto* bomb = Place<SCR_ZombieIdle>(EnemyType::ZOMBIE_BOMB, {9, 0, 0});
    ASSERT_NE(bomb, nullptr);
    // The bomb is only 9 units away, well inside the range of 100, and still it is not offered as
    // a target.
    EXPECT_EQ(Leader()->GetNearestEnemy(100), nullptr);
    const eng::Vec3 at = bomb->GetTransform().Position();
    // No frame runs between reading the position and comparing it, so the exact comparison shows
    // that the hit gave no push, and the state shows that it did not kill.
    bomb->Damage(100);
    EXPECT_EQ(bomb->state, EnemyState::WALK);
    EXPECT_EQ(bomb->GetTransform().Position(), at);

    Frames(2);
    EXPECT_TRUE(bomb->readyToExplode);
    // Inside the radius (squared 40): 6.3 away and 2 away; outside: 6.4 away.
    const auto put = [&](SCR_Player* p, float dx, float dz) {
        p->GetTransform().SetPosition({at.x + dx, p->GetTransform().Position().y, at.z + dz});
    };
    put(leader, -6.3f, 0);
    put(near1, 0, 2);
    put(near2, -2, -2);
    put(far, 0, -6.4f);
    // With the 2 frames above this makes 61 frames of 1/60 s, just past the one-second fuse.
    Frames(59);
    EXPECT_EQ(bomb->state, EnemyState::DIE);  // burst 1 s after arming
    EXPECT_EQ(spawner_->killedEnemies, 1);
    EXPECT_EQ(Coins().size(), 1u);
    // The burst and the deaths are separate moments: the leader is still alive when the bomb goes
    // off and is dead only after the 31 frames that follow.
    EXPECT_NE(leader->playerState, AnimationState::DIE);
    Frames(31);
    EXPECT_EQ(leader->playerState, AnimationState::DIE);
    EXPECT_EQ(near1->playerState, AnimationState::DIE);
    EXPECT_EQ(near2->playerState, AnimationState::DIE);
    EXPECT_NE(far->playerState, AnimationState::DIE);
    // The leader and two followers are gone, so the lead passes to the one survivor outside the
    // radius.
    EXPECT_EQ(Leader(), far);
}

TEST_F(EnemyTest, ALitFuseHarmsNobodyOnceTheRunIsWonAndCountsOnceAfterAContinue) {
    StartRun();
    auto* bomb = Place<SCR_ZombieIdle>(EnemyType::ZOMBIE_BOMB, {3, 0, 0});
    Frames(2);
    ASSERT_TRUE(bomb->readyToExplode);
    // The run is won with the fuse already burning. The 100 frames cover both the burst, about 60
    // frames in, and the delayed deaths, some 30 frames later.
    SCR_Gameplay::State = GameState::VICTORY;
    Frames(100);
    EXPECT_EQ(bomb->state, EnemyState::DIE);
    EXPECT_NE(Leader()->playerState, AnimationState::DIE);

    // A continue kills the armed bomb; its own fuse then neither bursts again nor counts.
    SCR_Gameplay::State = GameState::PLAYING;
    bomb = Place<SCR_ZombieIdle>(EnemyType::ZOMBIE_BOMB, {20, 0, 0});
    // Brought to 8 units from the leader, the bomb arms within two frames, as the one at 9 units
    // does in the test above.
    bomb->GetTransform().SetPosition(LeaderAt() + eng::Vec3(8, 0, 0));
    Frames(2);
    ASSERT_TRUE(bomb->readyToExplode);
    flow_->Defeat();
    flow_->Continue();
    EXPECT_EQ(bomb->state, EnemyState::DIE);
    // Still 0 after two dead bombs: the one that burst after the victory did not count, and
    // neither does the one killed by the continue.
    EXPECT_EQ(spawner_->killedEnemies, 0);
    // Runs past the moment when the second bomb's own fuse would have ended.
    Frames(100);
    EXPECT_EQ(spawner_->killedEnemies, 0);
    EXPECT_TRUE(Coins().empty());
}

TEST_F(EnemyTest, AContinueClearsTheLiveEnemiesButLeavesPooledBodiesAlone) {
    StartRun();
    SCR_Enemy* alive = Place(EnemyType::ZOMBIE, {0, 0, 6});
    SCR_Enemy* dead = Place(EnemyType::ZOMBIE, {4, 0, 0});
    dead->Damage(3);
    Frames(200);  // faded, back in the pool
    ASSERT_FALSE(dead->GetGameObject()->ActiveSelf());
    flow_->Defeat();
    // Defeat idles the enemies in the live list. The pooled body is no longer in it and keeps its
    // DIE state, and so the continue passes it over as well.
    EXPECT_EQ(alive->state, EnemyState::IDLE);
    EXPECT_EQ(dead->state, EnemyState::DIE);
    flow_->Continue();
    EXPECT_EQ(alive->state, EnemyState::DIE);
    // The 1 is the kill made in play; the enemy cleared by the continue adds nothing.
    EXPECT_EQ(spawner_->killedEnemies, 1);
    // Reused, the pooled body lives a whole life: its fade was never switched on again.
    SCR_Enemy* reused = Place(EnemyType::ZOMBIE, {0, 0, -6});
    // The pool hands back the very object that died, which is what makes the next check
    // meaningful: 200 frames were enough for it to fade the first time, so a fade left running
    // would switch it off again.
    EXPECT_EQ(reused, dead);
    Frames(200);
    EXPECT_TRUE(reused->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Live(reused->GetGameObject()));
}

// ---- dog zombie and duck ----------------------------------------------------------------------

TEST_F(EnemyTest, DogZombieKeepsItsPaceAtAnyDifficultyAndItsBarShowsItsHealth) {
    // Equal speed limits leave no room for a random pace, and 4 health makes one hit exactly a
    // quarter of the bar. The file has to be written before InitModules reads it.
    Write("Datas/Enemies.json", R"({"Normal": {"maxHealth": 3}, "Bomb": {}, "Duck": {},
              "Dog": {"maxHealth": 4, "speedMVMin": 3, "speedMVMax": 3}})");
    SCR_Modules::InitModules();
    StartRun();
    auto* dog = Place<SCR_ZombieRun>(EnemyType::ZOMBIE_DOG, {0, 0, 20});
    ASSERT_NE(dog, nullptr);
    // If the difficulty's factor applied to dogs, this one would cover 6 units in the second
    // below, not 3.
    dog->extraSpeed = 2;
    const float z = dog->GetTransform().Position().z;
    Frames(60);
    // 60 frames are one second, so 3 units. The tolerance of 0.06 is a little over one frame's
    // travel, 3/60 = 0.05.
    EXPECT_NEAR(z - dog->GetTransform().Position().z, 3.0f, 0.06f);
    SCR_HealthBar* bar = dog->scrHealthBar.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->foreground, nullptr);
    EXPECT_TRUE(bar->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(bar->GetGameObject()->Parent(), SCR_UIDirector::PlayState()->GetGameObject());
    // Being the first child means being drawn first, below everything else on the play screen.
    EXPECT_EQ(bar->GetGameObject()->Parent()->Children().front(), bar->GetGameObject())
        << "drawn under the heads-up labels";
    dog->Damage(1);
    // 3 of 4 health left gives 0.75.
    EXPECT_FLOAT_EQ(bar->foreground->fillAmount, 0.75f);
    // Over the camera's point the bar sits 115 canvas units up.
    dog->GetTransform().SetPosition(SCR_Gameplay::instance->camObject->GetTransform().Position());
    bar->UpdatePosition();
    EXPECT_NEAR(bar->rct->anchoredPosition.x, 0, 1e-3);
    EXPECT_NEAR(bar->rct->anchoredPosition.y, 115, 1e-3);
    // The bar is a child of the play screen and not of the dog, so it does not vanish with its
    // owner by itself; it has to be switched off when the dog is.
    dog->GetGameObject()->SetActive(false);
    EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
}

TEST_F(EnemyTest, DuckFliesAtFourTimesOnlyInTheNearZoneAndLandsAtSpeedOne) {
    StartRun();
    int flights = 0;
    for (int i = 0; i < 40; ++i) {
        auto* duck = Place<SCR_Duck>(EnemyType::DUCK, {0, 0, 12});
        // 1.5 is neither the flying speed of 4 nor the landed speed of 1, so it shows whether the
        // duck's speed was touched. A duck that draws no flight keeps it both inside the zone and
        // after leaving.
        duck->extraSpeed = 1.5f;
        Frames(1);
        ASSERT_TRUE(duck->closeToPlayer);
        EXPECT_EQ(duck->extraSpeed, duck->flyable ? 4.0f : 1.5f);
        flights += duck->flyable ? 1 : 0;
        // The edge of the near zone lies between the 12 units used for entering and the 13 used
        // for leaving.
        duck->GetTransform().SetPosition(LeaderAt() + eng::Vec3(0, 0, 13));
        Frames(1);
        EXPECT_FALSE(duck->closeToPlayer);
        EXPECT_EQ(duck->extraSpeed, duck->flyable ? 1.0f : 1.5f);
        duck->GetGameObject()->SetActive(false);
    }
    // At one flight in five, 40 ducks give about 8. The bounds only rule out "none" and "half or
    // more"; the next test measures the share closely.
    EXPECT_GT(flights, 0);
    EXPECT_LT(flights, 20);
}

// Each visit to the near zone draws again, and one visit in five is a flight: the same duck
// going in and out two thousand times takes off on a share close to 0.2 (the draws are
// seeded, so the count is the same every run; the band is three standard deviations wide).
TEST_F(EnemyTest, DuckTakesOffOnAFifthOfItsVisitsToTheNearZone) {
    StartRun();
    // The duck starts outside the zone, so the first move inwards already counts as a visit.
    auto* duck = Place<SCR_Duck>(EnemyType::DUCK, {0, 0, 13});
    constexpr int kVisits = 2000;
    int flights = 0;
    for (int i = 0; i < kVisits; ++i) {
        duck->GetTransform().SetPosition(LeaderAt() + eng::Vec3(0, 0, 12));
        Frames(1);
        ASSERT_TRUE(duck->closeToPlayer) << "visit " << i;
        // Leaving the zone sets a flying duck back to speed 1, so the multiplier seen here comes
        // from this visit's draw and is not left over from an earlier one.
        flights += duck->extraSpeed == SCR_Duck::FLY_SPEED_MULTIPLIER ? 1 : 0;
        duck->GetTransform().SetPosition(LeaderAt() + eng::Vec3(0, 0, 13));
        Frames(1);
        ASSERT_FALSE(duck->closeToPlayer) << "visit " << i;
    }
    // For a chance of 0.2 over 2000 visits the standard deviation is sqrt(0.2 * 0.8 / 2000), about
    // 0.009. Three of them are about 0.027, which gives the limits 0.173 and 0.227.
    const float share = static_cast<float>(flights) / kVisits;
    EXPECT_GT(share, 0.173f);
    EXPECT_LT(share, 0.227f);
}

// ---- the spawner ------------------------------------------------------------------------------

TEST(EnemySpawnerDraw, EachDrawOfTheHundredAndOneGivesTheKindWhoseRunningSumReachesIt) {
    // Builds a row from weights in the order in which they are summed. The bomb's weight is stored
    // in percentZombieIdle and the dog's in percentZombieRun.
    const auto row = [](int zombie, int bomb, int dog, int duck) {
        SCR_Difficult d;
        d.percentZombie = zombie;
        d.percentZombieIdle = bomb;
        d.percentZombieRun = dog;
        d.percentDuck = duck;
        return d;
    };
    using T = EnemyType;
    // With weights 50, 10, 10, 30 the running sums are 50, 60, 70 and 100: draw 50 is still a
    // zombie and 51 is the first bomb. Draw 0 reaches even a sum of 0, so it gives a zombie at
    // weight 0 too. Weights that add up to 80 leave the draws 81 to 100 without a kind, which is
    // RANDOMLY.
    const struct {
        SCR_Difficult diff;
        std::vector<std::pair<int, T>> firstDrawOf;  // the kind from this draw to the next entry
    } cases[] = {
        {row(50, 10, 10, 30),
         {{0, T::ZOMBIE}, {51, T::ZOMBIE_BOMB}, {61, T::ZOMBIE_DOG}, {71, T::DUCK}}},
        {row(0, 0, 0, 100), {{0, T::ZOMBIE}, {1, T::DUCK}}},
        {row(40, 20, 10, 10),
         {{0, T::ZOMBIE},
          {41, T::ZOMBIE_BOMB},
          {61, T::ZOMBIE_DOG},
          {71, T::DUCK},
          {81, T::RANDOMLY}}},
    };
    for (const auto& c : cases) {
        // Both ends are included, so there are 101 draws.
        for (int draw = 0; draw <= 100; ++draw) {
            T expected = T::RANDOMLY;
            // The entries are in rising order, so the last one not above the draw wins.
            for (const auto& [from, type] : c.firstDrawOf)
                if (draw >= from) expected = type;
            EXPECT_EQ(SCR_EnemySpawner::TypeForDraw(c.diff, draw), expected) << "draw " << draw;
        }
    }
}

TEST_F(EnemyTest, ARunOpensWithThreeSingleEnemiesAndGroupsGatherAroundOnePoint) {
    flow_->Play();
    EXPECT_EQ(SCR_EnemySpawner::Enemies.size(), 3u);
    EXPECT_EQ(spawner_->countSpawnEnemies, 3);
    // The opening enemies do not use up the timer: the next spawn is a full interval away.
    EXPECT_EQ(spawner_->spawnEnemyCooldown, spawner_->spawnEnemyInterval);
    EXPECT_GE(spawner_->spawnEnemyInterval, 2.0f);
    EXPECT_LE(spawner_->spawnEnemyInterval, 3.0f);
    EXPECT_EQ(spawner_->progressBar->maxNumber, 10);

    // Smallest and largest group for each kind. Sizes and places are drawn at random, hence the
    // twelve rounds per kind.
    const struct {
        EnemyType type;
        int min, max;
    } groups[] = {{EnemyType::ZOMBIE, 3, 6},
                  {EnemyType::DUCK, 8, 16},
                  {EnemyType::ZOMBIE_DOG, 1, 1},
                  {EnemyType::RANDOMLY, 1, 1}};
    for (const auto& g : groups) {
        for (int i = 0; i < 12; ++i) {
            // Empties only the list, not the scene: earlier enemies stay where they are, but the
            // size and the extent measured below are those of the new group alone.
            SCR_EnemySpawner::Enemies.clear();
            spawner_->SpawnEnemyGroup(g.type);
            const auto& placed = SCR_EnemySpawner::Enemies;
            ASSERT_GE(static_cast<int>(placed.size()), g.min);
            ASSERT_LE(static_cast<int>(placed.size()), g.max);
            float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
            for (const auto& ref : placed) {
                const eng::Vec3 p = ref->GetTransform().Position();
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z);
                maxZ = std::max(maxZ, p.z);
            }
            // The group's bounding box may be at most 3 units wide on each axis; for a single
            // enemy it is 0.
            EXPECT_LE(maxX - minX, 3.0f);
            EXPECT_LE(maxZ - minZ, 3.0f);
        }
    }
}

// Every row of the table of kinds is wired through: the scene gives it a template of its own,
// and an enemy placed of that kind is a copy of it that reads its numbers from its own section.
TEST_F(EnemyTest, EveryKindIsPlacedFromItsOwnTemplateWithItsOwnSectionsNumbers) {
    // Gives every section a maxHealth of 20 plus the number of its kind, so a kind that read
    // another one's section would show the wrong value. The string starts as "{", so a size above
    // 1 means that a section is already there and a comma is needed.
    std::string enemies = "{";
    for (const EnemyKind& kind : ENEMY_KINDS)
        enemies += std::string(enemies.size() > 1 ? ", " : "") + "\"" + kind.section +
                   "\": {\"maxHealth\": " + std::to_string(20 + static_cast<int>(kind.type)) + "}";
    Write("Datas/Enemies.json", enemies + "}");
    SCR_Modules::InitModules();
    StartRun();
    std::set<const eng::Prefab*> templates;
    for (const EnemyKind& kind : ENEMY_KINDS) {
        const eng::Prefab* prefab = spawner_->TemplateOf(kind.type);
        ASSERT_NE(prefab, nullptr) << kind.section;
        // insert reports false if the prefab is already in the set, that is, if two kinds share
        // one template.
        EXPECT_TRUE(templates.insert(prefab).second) << kind.section << " shares a template";
        // Cleared for each kind, so the errors checked below come from placing this one.
        eng::ClearLog();
        SCR_Enemy* enemy = Place(kind.type, {0, 0, 20});
        ASSERT_NE(enemy, nullptr) << kind.section;
        const auto& copies = SCR_Pool::GetObjectList(*prefab);
        EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [&](const auto& ref) {
            return ref.Get() == enemy->GetGameObject();
        })) << kind.section;
        EXPECT_EQ(eng::LogErrors(), std::vector<std::string>{}) << kind.section;
        // Kinds marked NONE have no numbers to read, so their health is not compared.
        if (kind.numbers != EnemyNumbers::NONE) {
            EXPECT_EQ(enemy->maxHealth, 20 + static_cast<int>(kind.type)) << kind.section;
        }
    }
}

TEST_F(EnemyTest, WithoutADifficultyRowASpawnPlacesANormalZombie) {
    Write("Datas/Difficults.json", R"({"DIFFICULT": []})");
    SCR_Modules::InitModules();
    // The table of difficulties is empty here, and still the run must open with its three enemies,
    // all normal zombies at the plain speed factor of 1.
    flow_->Play();
    ASSERT_EQ(SCR_EnemySpawner::Enemies.size(), 3u);
    for (const auto& ref : SCR_EnemySpawner::Enemies) {
        EXPECT_EQ(ref->Name(), "Zombie");
        EXPECT_EQ(ref->GetComponent<SCR_Enemy>()->extraSpeed, 1.0f);
    }
}

// ---- the progress bar -------------------------------------------------------------------------

TEST_F(EnemyTest, TheFillingKillWinsOnceStoresLevelAndDifficultyAndShowsVictoryASecondLater) {
    Write("Datas/Difficults.json",
          R"({"DIFFICULT": [{"targetEnemies": 3}, {"targetEnemies": 5}]})");
    SCR_Modules::InitModules();
    StartRun();
    SCR_ProgressBar* bar = spawner_->progressBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maxNumber, 3);
    EXPECT_EQ(bar->presentTarget->text, "0/3");
    bar->Pass(1);
    bar->Pass(1);
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    EXPECT_EQ(bar->presentTarget->text, "2/3");
    bar->Pass(1);
    EXPECT_EQ(SCR_Gameplay::State, GameState::VICTORY);
    // The fallbacks, 1 for the level and 0 for the difficulty, differ from the expected values, so
    // a key that was not written fails the check.
    EXPECT_EQ(eng::Prefs().GetInt(SCR_LevelManager::SAVE_LEVEL, 1), 2);
    EXPECT_EQ(eng::Prefs().GetInt(SCR_DifficultManager::SAVE_DIFFICULT, 0), 1);
    // Kills after the win change nothing: the count stays at its target of 3 and the level is not
    // raised a second time.
    bar->Pass(5);
    EXPECT_EQ(bar->currentNumber, 3);
    EXPECT_EQ(bar->presentTarget->text, "3/3");
    EXPECT_EQ(eng::Prefs().GetInt(SCR_LevelManager::SAVE_LEVEL, 1), 2);
    // 58 frames are just short of a second, so the play screen is still up; three more make 61 and
    // pass it.
    Frames(58);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Play");
    Frames(3);
    EXPECT_EQ(SCR_UIDirector::CurrentScreenName(), "Victory");

    // A new count is empty at once; a target of none never wins.
    bar->Spawn(0);
    EXPECT_EQ(bar->UI_contentBar->fillAmount, 0);
    // Back in play, so that a win would be possible: the count is held at the target of 0, and
    // reaching it this way must not be taken for a victory.
    SCR_Gameplay::State = GameState::PLAYING;
    bar->Pass(1);
    EXPECT_EQ(bar->currentNumber, 0);
    EXPECT_EQ(bar->presentTarget->text, "0/0");
    EXPECT_EQ(SCR_Gameplay::State, GameState::PLAYING);
    Frames(10);
    EXPECT_EQ(bar->UI_contentBar->fillAmount, 0);
}

// The level won is on the disk for good before the victory shows, so that a game killed while
// the player looks at it cannot take the level back.
TEST_F(EnemyTest, TheWonLevelIsDurableBeforeTheVictoryShows) {
    Write("Datas/Difficults.json",
          R"({"DIFFICULT": [{"targetEnemies": 1}, {"targetEnemies": 5}]})");
    auto owned = std::make_unique<game_test::DurableStore>();
    // The reference is taken before the ownership moves to SetPrefs; afterwards "owned" is empty
    // and the test reaches the store only through it.
    game_test::DurableStore& store = *owned;
    eng::SetPrefs(std::move(owned));
    // Lets the store ask whether the victory screen is visible at the moment of a call. The screen
    // may not exist yet, hence the null check.
    store.showing = [] {
        const SCR_GameVictory* victory = SCR_UIDirector::VictoryState();
        return victory && victory->GetGameObject()->ActiveInHierarchy();
    };
    SCR_Modules::InitModules();
    StartRun();
    spawner_->progressBar->Pass(1);
    EXPECT_EQ(store.Kept(SCR_LevelManager::SAVE_LEVEL), "");  // the kill itself waits for nothing
    // One frame past the second between the win and the victory screen. By then both values must
    // be kept, with no call to the store made while the screen was visible.
    Frames(61);
    ASSERT_EQ(SCR_UIDirector::CurrentScreenName(), "Victory");
    EXPECT_EQ(store.Kept(SCR_LevelManager::SAVE_LEVEL), "2");
    EXPECT_EQ(store.Kept(SCR_DifficultManager::SAVE_DIFFICULT), "1");
    EXPECT_EQ(store.calledWhileShowing, 0);
}

// A level at the int range's end, as a damaged store may give, stays there at the next win.
TEST_F(EnemyTest, ALevelAtTheEndOfTheIntRangeStaysThereAtTheNextWin) {
    Write("Datas/Difficults.json", R"({"DIFFICULT": [{"targetEnemies": 1}]})");
    // Stored before the modules start and the run opens, so the game works with this level from
    // the beginning. One more would overflow a signed int, so the win has to leave the number as
    // it is.
    eng::Prefs().SetInt(SCR_LevelManager::SAVE_LEVEL, INT_MAX);
    SCR_Modules::InitModules();
    StartRun();
    spawner_->progressBar->Pass(1);
    EXPECT_EQ(SCR_Gameplay::State, GameState::VICTORY);
    EXPECT_EQ(eng::Prefs().GetInt(SCR_LevelManager::SAVE_LEVEL, 1), INT_MAX);
}

TEST_F(EnemyTest, TheBarEasesTowardsItsCountWithoutOvershoot) {
    StartRun();
    SCR_ProgressBar* bar = spawner_->progressBar.Get();
    bar->Spawn(4);
    bar->Pass(2);
    // The fill may only rise from frame to frame and may not pass 2/4 = 0.5. After 120 frames, two
    // seconds, it must have practically arrived.
    float last = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float f = bar->UI_contentBar->fillAmount;
        EXPECT_GE(f, last);
        EXPECT_LE(f, 0.5f);
        last = f;
    }
    EXPECT_NEAR(last, 0.5f, 1e-3);
    // A gap over 0.1 closes at 1.0 a second.
    bar->Pass(2);
    // The target is now 4/4, a gap of 0.5. Six frames are 0.1 s, so the fill goes from 0.5 to
    // about 0.6; the tolerance of 0.02 is a little more than one frame's step of 1/60.
    Frames(6);
    EXPECT_NEAR(bar->UI_contentBar->fillAmount, 0.6f, 0.02f);
}

}  // namespace
