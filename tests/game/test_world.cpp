// The field: coins and their pickup, fades and blood decals, pooled effects, the menu-reset
// switch, scenery around the leader, and the start-field car.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/string_cast.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/camera.h"
#include "game/core/game_event.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/world/auto_fade.h"
#include "game/world/blood.h"
#include "game/world/camera_controller.h"
#include "game/world/car_decoration.h"
#include "game/world/coin_spawner.h"
#include "game/world/ground.h"
#include "scene/enemy_templates.h"
#include "scene/squad_templates.h"
#include "scene/weapon_templates.h"
#include "scene/world_templates.h"
#include "tests/game/play_fixture.h"

namespace {

using game_test::kFrame;

class WorldTest : public game_test::PlayTest {
  protected:
    SCR_CoinSpawner* Coins() const { return SCR_CoinSpawner::Instance(); }
    int Balance() const { return SCR_Modules::GetModule<SCR_Inventory>()->currentCoins; }
};

// ---- coins ------------------------------------------------------------------------------------

TEST_F(WorldTest, AnyPlayerTaggedBodyCollectsACoinInAnyStateIntoTheRunAndTheStoreAtOnce) {
    StartRun();
    Coins()->inverval = 1000;  // only the coins placed here
    SCR_UIPlay* play = SCR_UIDirector::PlayState();
    const eng::Vec3 far = Leader()->GetTransform().Position() + eng::Vec3(0, 0, -6);
    int expected = Balance();
    int run = play->ingameCoin;
    for (GameState state :
         {GameState::WELCOME, GameState::PLAYING, GameState::VICTORY, GameState::DEFEAT}) {
        // A body tagged "Player" that is no squad member (as a stray is) walks onto a kill coin.
        eng::GameObject* walker = world_->CreateObject("walker");
        walker->SetTag("Player");
        walker->AddComponent<eng::SphereCollider>()->radius = 0.4f;
        walker->GetTransform().SetPosition(far);
        SCR_Coin* coin = Coins()->SpawnCoin(far + eng::Vec3(3, 0, 0));
        ASSERT_NE(coin, nullptr);
        coin->value = SCR_CoinSpawner::KILL_COIN_VALUE;
        EXPECT_NEAR(coin->GetTransform().Position().y, 2 - 0.1f * coin->GetTransform().Position().z,
                    1e-5);
        SCR_Gameplay::State = state;
        Frames(2);
        EXPECT_TRUE(coin->GetGameObject()->ActiveSelf()) << GameStateName(state);
        walker->GetTransform().SetPosition(coin->GetTransform().Position());
        Frames(2);
        EXPECT_FALSE(coin->GetGameObject()->ActiveSelf()) << GameStateName(state);
        expected += 10;
        run += 10;
        EXPECT_EQ(Balance(), expected);
        EXPECT_EQ(eng::Prefs().GetInt(SCR_Inventory::SAVE_KEY, 0), expected);
        EXPECT_EQ(play->ingameCoin, run);
        eng::Destroy(walker);
        Frames(1);
    }
    nlohmann::json report;
    game::FillReport(report);
    EXPECT_EQ(report["coins"], expected);
    EXPECT_EQ(report["runCoins"], run);
    // Each pickup sparkled once and handed its sparkle back.
    Seconds(1);
    EXPECT_TRUE(InUse(game::CollectCoinEffectTemplate()).empty());
    EXPECT_GE(SCR_Pool::GetObjectList(game::CollectCoinEffectTemplate()).size(), 1u);
}

TEST_F(WorldTest, TimedCoinsDropAheadOnlyWhilePlayingAndAreWorthTheirTemplatesValue) {
    SCR_CoinSpawner* spawner = Coins();
    spawner->wrongNumber = 0;
    spawner->inverval = 1;
    Seconds(2);  // the menu drops nothing
    EXPECT_TRUE(InUse(game::CoinTemplate()).empty());
    StartRun();
    // The first PLAYING frame drops one at once, straight ahead (standing: to the right).
    std::vector<eng::GameObject*> coins = InUse(game::CoinTemplate());
    ASSERT_EQ(coins.size(), 1u);
    const eng::Vec3 p = Leader()->GetTransform().Position();
    const eng::Vec3 c = coins[0]->GetTransform().Position();
    EXPECT_NEAR(c.x - p.x, SCR_Gameplay::SCREEN_WIDTH / 2 + SCR_CoinSpawner::SPAWN_MARGIN, 1e-3);
    EXPECT_NEAR(c.z, p.z, 1e-3);
    SCR_Coin* first = coins[0]->GetComponent<SCR_Coin>();
    const int templateValue = first->value;
    // Served as a kill coin and collected, the copy comes back as a timed coin of the
    // template's value, not 10.
    first->value = SCR_CoinSpawner::KILL_COIN_VALUE;
    first->GetGameObject()->SetActive(false);
    Seconds(1.05f);
    coins = InUse(game::CoinTemplate());
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0], first->GetGameObject());
    EXPECT_EQ(first->value, templateValue);

    SCR_Gameplay::State = GameState::DEFEAT;
    Seconds(3);
    EXPECT_EQ(InUse(game::CoinTemplate()).size(), 1u);
    SCR_Gameplay::State = GameState::PLAYING;  // a continue: the overdue coin drops at once
    Frames(1);
    EXPECT_EQ(InUse(game::CoinTemplate()).size(), 2u);
}

// ---- fades, blood and the menu reset ----------------------------------------------------------

TEST(AutoFade, WaitsItsDelayFadesEvenlyAndEndsAsItsActionSays) {
    const AutoFadeCompleteAction actions[] = {AutoFadeCompleteAction::DESTROY,
                                              AutoFadeCompleteAction::DEACTIVATE,
                                              AutoFadeCompleteAction::DEACTIVATE_PARENT};
    for (AutoFadeCompleteAction action : actions) {
        eng::World world;
        eng::GameObject* parent = world.CreateObject("body");
        eng::GameObject* self = parent->CreateChild("visual");
        auto* renderer = self->AddComponent<eng::SpriteRenderer>();
        auto* fade = self->AddComponent<SCR_AutoFade>();
        fade->completeAction = action;
        fade->SetEnabled(false);  // counting starts when it is enabled, as at an enemy's death
        for (int i = 0; i < 30; ++i)
            world.Frame(kFrame);
        fade->SetEnabled(true);
        for (int i = 0; i < 118; ++i)
            world.Frame(kFrame);
        EXPECT_FALSE(fade->fading);
        for (int i = 0; i < 3; ++i)  // 2 s, give or take the clock's rounding
            world.Frame(kFrame);
        EXPECT_TRUE(fade->fading);
        std::vector<float> alphas;
        const eng::Ref<eng::SpriteRenderer> live(renderer);
        for (int i = 0; i < 12 && live; ++i) {  // a destroying fade may end inside the window
            alphas.push_back(live->GetColor().a);
            world.Frame(kFrame);
        }
        for (size_t i = 1; i < alphas.size(); ++i)
            EXPECT_NEAR(alphas[i - 1] - alphas[i], kFrame / SCR_AutoFade::FADE_DURATION, 1e-3);
        if (action == AutoFadeCompleteAction::DESTROY) {
            EXPECT_EQ(parent->Children().size(), 0u);  // the fade went with its object
            continue;
        }
        EXPECT_FALSE(fade->Enabled());
        switch (action) {
            case AutoFadeCompleteAction::DESTROY:
                break;
            case AutoFadeCompleteAction::DEACTIVATE:
                EXPECT_FALSE(self->ActiveSelf());
                EXPECT_TRUE(parent->ActiveSelf());
                break;
            case AutoFadeCompleteAction::DEACTIVATE_PARENT:
                EXPECT_FALSE(parent->ActiveSelf());
                EXPECT_TRUE(self->ActiveSelf());
                break;
        }
    }
}

TEST(BloodDecal, TakesARandomLookPopsInAndAReusedSplatFadesAgain) {
    eng::World world;
    std::vector<eng::Sprite> looks(4);
    eng::Prefab splat{"splat", [&](eng::GameObject& root) {
                          root.AddComponent<eng::SpriteRenderer>();
                          auto* blood = root.AddComponent<SCR_Blood>();
                          for (const eng::Sprite& s : looks)
                              blood->sprites.push_back(&s);
                          blood->renewOnReuse = true;
                          auto* fade = root.AddComponent<SCR_AutoFade>();
                          fade->delay = 1;
                          fade->completeAction = AutoFadeCompleteAction::DEACTIVATE;
                      }};
    std::vector<int> seen(looks.size(), 0);
    for (int i = 0; i < 40; ++i) {
        eng::GameObject* o = eng::Instantiate(splat);
        world.Frame(kFrame);
        EXPECT_LT(o->GetTransform().LocalScale().x, 1);  // popping in
        const eng::Sprite* look = o->GetComponent<eng::SpriteRenderer>()->GetSprite();
        ASSERT_NE(look, nullptr);
        ++seen[static_cast<size_t>(look - looks.data())];
        eng::Destroy(o);
    }
    for (int n : seen)
        EXPECT_GT(n, 0);

    eng::GameObject* o = SCR_Pool::GetFreeObject(splat);
    for (int i = 0; i < 90; ++i)
        world.Frame(kFrame);
    EXPECT_FALSE(o->ActiveSelf());  // faded after 1 s and 0.2 s
    EXPECT_EQ(SCR_Pool::GetFreeObject(splat), o);
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrame);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(o->GetComponent<eng::SpriteRenderer>()->GetColor().a, 1);
    for (int i = 0; i < 60; ++i)
        world.Frame(kFrame);
    EXPECT_FALSE(o->ActiveSelf());  // and fades again
    SCR_Pool::Flush();
}

// What the player sees of an effect in one frame.
struct Look {
    bool shown;
    eng::Vec3 position;
    eng::Quat rotation;
    eng::Vec3 scale;
    const eng::Sprite* sprite;
    eng::Color color;
    bool operator==(const Look&) const = default;
    friend void PrintTo(const Look& l, std::ostream* out) {
        *out << (l.shown ? "shown" : "hidden") << " at " << glm::to_string(l.position) << " turned "
             << glm::to_string(l.rotation) << " scaled " << glm::to_string(l.scale) << " sprite "
             << l.sprite << " alpha " << l.color.a;
    }
};

Look LookOf(const eng::GameObject* o) {
    const eng::Transform& t = o->GetTransform();
    const auto* r = o->GetComponent<eng::SpriteRenderer>();
    return {o->ActiveSelf(), t.Position(),   t.LocalRotation(),
            t.LocalScale(),  r->GetSprite(), r->GetColor()};
}

TEST_F(WorldTest, APooledEffectCutShortAndDisturbedPlaysItsNextLifeExactlyAsItsFirst) {
    // Frames for the sprays and the burst, for a run whose templates see them first.
    for (int i = 0; i < 4; ++i) {
        WritePng("Sprites/Effects/BloodStream/BloodStream_" + std::to_string(i) + ".png");
        WritePng("Sprites/Effects/BloodBurst/BloodBurst_" + std::to_string(i) + ".png");
    }
    StartRun();
    struct Case {
        const char* name;
        const eng::Prefab& prefab;
        bool mirrored;  // as a hit by a bullet flying left
    };
    const Case cases[] = {{"bullet hit", game::BulletHitTemplate(), true},
                          {"body part", game::BodyPartTemplate(), false},
                          {"burst", game::BloodBurstTemplate(), false},
                          {"bomb spray", game::BloodStreamTemplate(), false}};
    const eng::Vec3 at = Leader()->GetTransform().Position() + eng::Vec3(2, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken and placed as the game does it, at the same phase of the fixed steps (5 of
        // them take 6 frames), so a thrown part moves on the same frames each life.
        auto take = [&] {
            while (eng::Time::FrameCount() % 6 != 0)
                Frames(1);
            eng::GameObject* o = SCR_Pool::GetFreeObject(c.prefab);
            o->GetTransform().SetPosition(at);
            if (c.mirrored) o->GetTransform().SetLocalScale({-1, 1, 1});
            if (auto* body = o->GetComponent<eng::Rigidbody>()) body->velocity = {8, 0, -5};
            return o;
        };
        auto play = [&](eng::GameObject* o, size_t frames) {
            std::vector<Look> looks;
            for (size_t i = 0; i < frames && o->ActiveSelf(); ++i) {
                Frames(1);
                looks.push_back(LookOf(o));
            }
            return looks;
        };
        eng::GameObject* effect = take();
        const std::vector<Look> first = play(effect, 600);
        ASSERT_FALSE(effect->ActiveSelf()) << "it ends by going back to the pool";

        // A second life cut short near its end (in the fade, for those that fade), with its
        // look and motion disturbed and a tween of its own still running.
        ASSERT_EQ(take(), effect);
        play(effect, first.size() > 3 ? first.size() - 3 : 0);
        effect->GetTransform().SetLocalScale({3, 3, 3});
        effect->GetTransform().SetLocalRotation(eng::EulerToQuat({0, 45, 0}));
        effect->GetComponent<eng::SpriteRenderer>()->SetColor({1, 0, 0, 0.3f});
        if (auto* body = effect->GetComponent<eng::Rigidbody>()) body->velocity = {-9, 0, 9};
        eng::Tween::MoveBy(effect, {5, 0, 0});
        effect->SetActive(false);

        ASSERT_EQ(SCR_Pool::GetFreeObject(c.prefab), effect);
        EXPECT_EQ(eng::Tween::Count(effect), 0);
        EXPECT_EQ(effect->GetTransform().LocalScale(), eng::Vec3(1));
        EXPECT_EQ(effect->GetComponent<eng::SpriteRenderer>()->GetColor(), eng::Color{});
        if (auto* body = effect->GetComponent<eng::Rigidbody>()) {
            EXPECT_EQ(body->velocity, eng::Vec3(0));
        }
        if (auto* fade = effect->GetComponent<SCR_AutoFade>()) {
            EXPECT_TRUE(fade->Enabled());
            EXPECT_EQ(fade->time, 0);
            EXPECT_FALSE(fade->fading);
        }
        effect->SetActive(false);
        EXPECT_EQ(take(), effect);
        EXPECT_EQ(play(effect, 600), first);
        EXPECT_EQ(SCR_Pool::GetObjectList(c.prefab).size(), 1u);
    }
}

TEST_F(WorldTest, TheMenuSwitchesOffEveryCoinLeftOnTheField) {
    StartRun();
    std::vector<eng::GameObject*> coins = InUse(game::CoinTemplate());
    ASSERT_FALSE(coins.empty());
    SCR_Gameplay::instance->Menu();
    EXPECT_TRUE(InUse(game::CoinTemplate()).empty());
}

// ---- scenery ----------------------------------------------------------------------------------

TEST_F(WorldTest, SceneryLandsBeyondTheScreenEdgeAndANewBatchComesOnlyPastTheStepDistance) {
    SCR_Ground* ground = Root<SCR_Ground>("Ground");
    ASSERT_NE(ground, nullptr);
    // Sprites of known sizes: 200 x 100 and 60 x 120 pixels at 100 per unit.
    eng::Sprite wide, tall;
    wide.w = 200, wide.h = 100, wide.pixelsPerUnit = 100;
    tall.w = 60, tall.h = 120, tall.pixelsPerUnit = 100;
    ground->decorations = {&wide};
    ground->grassSprites = {&tall};
    ground->powerPoleSprite = &tall;
    ground->numberDeco = {20, 21};
    ground->numberGrass = {20, 21};
    for (int i = 0; i < 50; ++i) {
        const float margin = ground->GetSizeSprite(&wide);
        EXPECT_GE(margin, 2);
        EXPECT_LE(margin, 2 + SCR_Gameplay::SCREEN_WIDTH / 2);
    }

    StartRun();
    auto items = [&] {
        std::vector<eng::GameObject*> all = InUse(game::DecorationTemplate());
        for (eng::GameObject* o : InUse(game::PowerPoleTemplate()))
            all.push_back(o);
        return all;
    };
    const size_t atStart = items().size();
    Seconds(1);  // standing still: nothing new
    EXPECT_EQ(items().size(), atStart);

    // Walk exactly the step from the origin (where the run measures from): still nothing.
    ground->distanceToNewOne = 3;
    SCR_Player* leader = Leader();
    leader->GetTransform().SetPosition({0, 0, 3});
    Frames(1);
    EXPECT_EQ(items().size(), atStart);
    leader->GetTransform().SetPosition({0, 0, 3.01f});
    Frames(1);
    const std::vector<eng::GameObject*> batch = items();
    ASSERT_EQ(batch.size(), atStart + 40);
    const eng::Vec3 p = leader->GetTransform().Position();
    for (eng::GameObject* o : batch) {
        const eng::Vec3 at = o->GetTransform().Position();
        if (glm::distance(eng::Vec2(at.x, at.z), eng::Vec2(p.x, p.z)) > 30) continue;  // older
        const bool outside = std::fabs(at.x - p.x) >= SCR_Gameplay::SCREEN_WIDTH / 2 + 0.6f ||
                             std::fabs(at.z - p.z) >= SCR_Gameplay::SCREEN_HEIGHT / 2 + 0.6f;
        EXPECT_TRUE(outside) << at.x - p.x << ", " << at.z - p.z;
        EXPECT_NEAR(at.y, 2 - 0.1f * at.z, 1e-4);
        EXPECT_EQ(o->Parent(), ground->GetGameObject());
    }

    // Far behind the leader, items go back to the pool.
    leader->GetTransform().SetPosition({0, 0, 500});
    ground->distanceToNewOne = 1e6f;
    Frames(1);
    for (eng::GameObject* o : batch)
        EXPECT_FALSE(o->ActiveSelf());
}

// ---- the car ----------------------------------------------------------------------------------

TEST_F(WorldTest, TheCarFliesOffWhenARunStartsAndSwitchesItselfOff) {
    SCR_CarDecoration* car = Root<SCR_CarDecoration>("Car");
    ASSERT_NE(car, nullptr);
    const eng::Vec3 origin = car->GetTransform().Position();
    Seconds(1);
    EXPECT_EQ(car->GetTransform().Position(), origin);  // waits at the menu
    StartRun();
    Seconds(0.37f);
    // The dip right and down the screen, then lifted over the field.
    eng::Vec3 at = car->GetTransform().Position();
    EXPECT_NEAR(at.x - origin.x, 5, 0.6f);
    EXPECT_NEAR(at.z - origin.z, -3, 0.4f);
    EXPECT_NEAR(at.y - origin.y, SCR_CarDecoration::LIFT_HEIGHT, 1e-3);
    Seconds(1.0f);
    at = car->GetTransform().Position();
    EXPECT_LT(at.x, origin.x);
    EXPECT_GT(at.z, origin.z);
    EXPECT_TRUE(car->GetGameObject()->ActiveSelf());
    Seconds(0.4f);
    EXPECT_FALSE(car->GetGameObject()->ActiveSelf());
    // Put back in place for the next start.
    car->GetGameObject()->SetActive(true);
    car->Reset();
    EXPECT_EQ(car->GetTransform().Position(), origin);
}

}  // namespace

// ---- the ground under the camera --------------------------------------------------------------

namespace {

// Points of the camera's view, on a 9 x 9 grid from corner to corner, that no active ground
// tile covers. The tiles are square, centred on their position (the test's resources have no
// ground picture: a tile is then one unit wide).
int BarePoints(const SCR_GroundTiles& ground) {
    const SCR_Camera* camera = SCR_Camera::Main();
    if (!camera) return 1000;
    const float half = ground.TileSize() * 0.5f;
    const eng::Vec2 low = camera->ScreenToWorld({0, 0});
    const eng::Vec2 high = camera->ScreenToWorld({static_cast<float>(eng::Input::ScreenWidth()),
                                                  static_cast<float>(eng::Input::ScreenHeight())});
    int bare = 0;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const eng::Vec2 p =
                low + (high - low) * eng::Vec2(static_cast<float>(i), static_cast<float>(j)) / 8.0f;
            bool covered = false;
            for (const eng::GameObject* piece : ground.GetGameObject()->Children()) {
                if (!piece->ActiveInHierarchy()) continue;
                const eng::Vec3 c = piece->GetTransform().Position();
                covered = covered || (std::fabs(p.x - c.x) <= half && std::fabs(p.y - c.z) <= half);
            }
            bare += covered ? 0 : 1;
        }
    return bare;
}

}  // namespace

// Every frame of the menu's zoom, a run that walks far, the victory's close-up and a window
// turned or resized on the way, at the phone shapes the game meets.
TEST_F(WorldTest, TheGroundCoversTheWholeViewAtEveryShapeZoomAndResize) {
    const struct {
        int w, h;
    } shapes[] = {{360, 640}, {412, 915}, {768, 1024}, {540, 960},
                  {640, 360}, {915, 412}, {300, 900}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        eng::Input::SetScreenSize(shape.w, shape.h);
        world_->LoadSceneNow(game::kMainScene);
        int bare = 0;
        const auto watch = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                Frames(1);
                const auto* ground = Root<SCR_GroundTiles>("GroundTiles");
                ASSERT_NE(ground, nullptr);
                bare += BarePoints(*ground);
            }
        };
        watch(30);  // the menu and its zoom in
        StartRun();
        // The zoom out, then a walk up and to the right at the squad's pace, which the camera
        // glides after.
        for (int i = 0; i < 240; ++i) {
            const eng::Vec3 at = LeaderAt();
            Leader()->GetTransform().SetPosition({at.x + 0.13f, at.y, at.z + 0.1f});
            watch(1);
            if (i == 120) eng::Input::SetScreenSize(shape.h, shape.w);  // the phone turned
        }
        SCR_Gameplay::instance->cameraController->ZoomIn();  // the victory's close-up
        watch(30);
        EXPECT_EQ(bare, 0);
    }
}
