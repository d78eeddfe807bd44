// The sounds of a run, from the objects that make them: every effect from its hook in the real
// scene, the squad's guns thinned out to a rattle, the sound switch silencing effects and the
// buzz, the log-line hook, the effect set itself (short, clean edges) and its synthesis waiting
// for the first sound rather than the start.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/vibration.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/enemy_variants.h"
#include "game/ui/result_screens.h"
#include "game/ui/sound_effect.h"
#include "game/ui/sound_manager.h"
#include "game/world/coin_spawner.h"
#include "tests/game/play_fixture.h"

namespace {

using game_test::PlayTest;

class SoundTest : public PlayTest {
  protected:
    // The scene loaded again from a fresh start, as a new process has it.
    void FreshScene() {
        PlayTest::TearDown();
        PlayTest::SetUp();
    }
    // A finger's tap on a shown widget by name.
    void Tap(const char* name) {
        const auto at = eng::ui::LocateWidget(name);
        ASSERT_TRUE(at) << name;
        eng::Input::BeginFrame();
        eng::Input::Press(*at);
        world_->Frame(game_test::kFrame);
        eng::Input::BeginFrame();
        eng::Input::Release(*at);
        world_->Frame(game_test::kFrame);
        eng::Input::BeginFrame();
    }
    static int Started(Sfx effect) { return SCR_SoundEffect::Started(effect); }
};

TEST_F(SoundTest, EveryEffectIsHeardFromItsHook) {
    struct Hook {
        const char* what;
        std::function<void()> act;
        std::initializer_list<Sfx> heard;
        std::initializer_list<Sfx> silent;
        int buzzes;
    };
    const Hook hooks[] = {
        {"a gun hits a zombie, which then falls",
         [&] {
             StartRun();
             SCR_Enemy* zombie = SpawnEnemy(EnemyType::ZOMBIE, {3, 0, 0});
             Seconds(2);
             zombie->Die();
             Frames(2);
         },
         {Sfx::GUNSHOT, Sfx::BULLET_HIT, Sfx::ENEMY_DEATH},
         {Sfx::BOMB_BLAST, Sfx::SURVIVOR_DIES},
         0},
        {"a bomb bursts beside the lone leader",
         [&] {
             StartRun();
             Place<SCR_ZombieIdle>(EnemyType::ZOMBIE_BOMB, {2, 0, 0});
             Seconds(3.5f);
         },
         {Sfx::BOMB_BLAST, Sfx::SURVIVOR_DIES, Sfx::GAME_OVER},
         {Sfx::ENEMY_DEATH, Sfx::VICTORY},
         1},
        {"a dog closes in",
         [&] {
             StartRun();
             Place(EnemyType::ZOMBIE_DOG, {5, 0, 0});
             Seconds(0.3f);
         },
         {Sfx::DOG_BARK},
         {Sfx::DUCK},
         0},
        {"a duck closes in",
         [&] {
             StartRun();
             Place(EnemyType::DUCK, {5, 0, 0});
             Seconds(0.3f);
         },
         {Sfx::DUCK},
         {Sfx::DOG_BARK},
         0},
        {"a coin is picked up",
         [&] {
             StartRun();
             SCR_CoinSpawner::Instance()->SpawnCoin(LeaderAt());
             Frames(3);
         },
         {Sfx::COIN_PICKUP},
         {},
         0},
        {"a stray joins, the leader falls and a follower leads",
         [&] {
             StartRun();
             Recruit();
             Leader()->Die(nullptr);
             Frames(2);
         },
         {Sfx::STRAY_JOINS, Sfx::SURVIVOR_DIES},
         {Sfx::GAME_OVER},
         1},
        {"a run is won",
         [&] {
             StartRun();
             SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
             Frames(2);
         },
         {Sfx::VICTORY},
         {Sfx::STRAY_JOINS},  // the leader's own start of play is no join
         1},
        {"a run is lost",
         [&] {
             StartRun();
             SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
             Frames(2);
         },
         {Sfx::GAME_OVER},
         {Sfx::VICTORY},
         0},
        {"a menu button is pressed",
         [&] {
             Tap("BtnShop");
             Frames(1);
         },
         {Sfx::BUTTON_TAP},
         {Sfx::PURCHASE},
         0},
    };
    for (const Hook& hook : hooks) {
        SCOPED_TRACE(hook.what);
        FreshScene();
        hook.act();
        for (Sfx effect : hook.heard)
            EXPECT_GE(Started(effect), 1) << SfxName(effect);
        for (Sfx effect : hook.silent)
            EXPECT_EQ(Started(effect), 0) << SfxName(effect);
        EXPECT_EQ(eng::vibration::Count(), hook.buzzes);
    }
}

TEST_F(SoundTest, SixteenGunsAreHeardAsARattleAndOneGunShotByShot) {
    for (const int squad : {1, 16}) {
        SCOPED_TRACE(squad);
        FreshScene();
        StartRun();
        for (int i = 1; i < squad; ++i)
            Recruit({0.3f * static_cast<float>(i % 4), 0, 0.3f * static_cast<float>(i / 4)});
        PlaceEnemy({4, 0, 1});  // a target that takes no hits
        Seconds(0.6f);          // the guns fly in
        const int before = Started(Sfx::GUNSHOT);
        Seconds(3);
        const int heard = Started(Sfx::GUNSHOT) - before;
        if (squad == 1) {
            EXPECT_GE(heard, 9);  // a shot every 0.3 s
        } else {
            EXPECT_GE(heard, 25);
            EXPECT_LE(heard, 43) << "sixteen guns fire 160 shots; the squad is heard 14 a second";
        }
    }
}

TEST_F(SoundTest, TheSoundSwitchSilencesEveryEffectAndTheBuzz) {
    eng::audio::Mixer& mixer = eng::audio::Mixer::Get();
    SCR_SoundManager::OnOff(false);
    StartRun();
    Recruit();
    Frames(2);
    mixer.ResetPeak();
    Leader()->Die(nullptr);
    SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
    Seconds(1);
    EXPECT_EQ(Started(Sfx::SURVIVOR_DIES), 1) << "counted all the same";
    EXPECT_EQ(Started(Sfx::VICTORY), 1);
    EXPECT_EQ(mixer.MaxPeak(), 0.0f) << "neither the effects nor the tune are heard";
    EXPECT_EQ(eng::vibration::Count(), 0);

    SCR_SoundManager::OnOff(true);
    Frames(2);
    EXPECT_GT(mixer.LastPeak(), 0.0f);
}

TEST_F(SoundTest, ALogLineHookPlaysWhileItsObjectIsActive) {
    // The scene's own till listens for purchases; this one for another line.
    eng::GameObject* pond = world_->CreateObject("Pond");
    pond->SetActive(false);  // set up before it wakes, as the scene's objects are
    auto* sound = pond->AddComponent<SCR_SoundEffect>();
    sound->effect = Sfx::DUCK;
    sound->logLine = "Ducks ahead";
    pond->SetActive(true);
    eng::LogMessage("Ducks ahead: 3");
    eng::LogMessage("No ducks ahead");
    EXPECT_EQ(Started(Sfx::DUCK), 1);
    pond->SetActive(false);
    eng::LogMessage("Ducks ahead: 4");
    EXPECT_EQ(Started(Sfx::DUCK), 1);
    pond->SetActive(true);
    eng::LogMessage("Ducks ahead: 5");
    EXPECT_EQ(Started(Sfx::DUCK), 2);
    world_->Destroy(pond);
    Frames(1);
    eng::LogMessage("Ducks ahead: 6");
    EXPECT_EQ(Started(Sfx::DUCK), 2);
}

// Short, starting and ending on silence (no click at either edge), centred on zero, and under
// the loudness that leaves the mixer headroom; named as the report names them.
TEST(SoundEffectsTest, EveryEffectIsShortCleanAndNamed) {
    for (int i = 0; i < SFX_COUNT; ++i) {
        const auto effect = static_cast<Sfx>(i);
        SCOPED_TRACE(std::string(SfxName(effect)));
        const auto& clip = SfxClip(effect);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, SfxName(effect));
        const std::vector<float>& s = clip->samples;
        ASSERT_FALSE(s.empty());
        const bool frequent = effect == Sfx::GUNSHOT || effect == Sfx::BULLET_HIT ||
                              effect == Sfx::COIN_PICKUP || effect == Sfx::BUTTON_TAP;
        EXPECT_LE(clip->Seconds(), frequent ? 0.25f : 1.6f);
        float peak = 0;
        double sum = 0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
            sum += v;
        }
        EXPECT_GT(peak, 0.15f);
        EXPECT_LE(peak, 0.8f);
        EXPECT_LT(std::fabs(s.front()), 0.02f);
        EXPECT_LT(std::fabs(s.back()), 0.002f);
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.02);
    }
    EXPECT_EQ(SfxName(static_cast<Sfx>(SFX_COUNT)), "");
}

// The game starts and shows its menu without making a single effect; each is made when it is
// first played. Each test runs in a process of its own under ctest; a run of the whole binary
// may have made them already.
TEST_F(SoundTest, EachEffectIsMadeWhenItIsFirstPlayedNotAtTheStart) {
    for (int i = 0; i < SFX_COUNT; ++i)
        if (SfxMade(static_cast<Sfx>(i))) GTEST_SKIP() << "an earlier test in this process";
    Seconds(1);
    for (int i = 0; i < SFX_COUNT; ++i)
        EXPECT_FALSE(SfxMade(static_cast<Sfx>(i))) << SfxName(static_cast<Sfx>(i));
    const size_t voices = eng::audio::Mixer::Get().Voices();
    Tap("BtnShop");
    EXPECT_TRUE(SfxMade(Sfx::BUTTON_TAP));
    EXPECT_FALSE(SfxMade(Sfx::GUNSHOT));
    EXPECT_EQ(eng::audio::Mixer::Get().Voices(), voices + 1);
}

}  // namespace
