/*
 * Drives animators through small controllers built in code and checks, frame by frame, which
 * states, poses, events and parameters come out. The early tests advance a world in steps of 1/60
 * s and name the exact frame on which something must happen, so their clip lengths are whole
 * numbers of such steps. The later ones reach one result by two routes under seeded random input
 * and compare them, often down to the bits of a float. Components on the animated objects record
 * what reaches them, some of them in globals, which have to be emptied before the frames that a
 * test wants to observe.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace {

using eng::AnimatorController;
using eng::Clip;
using eng::Condition;

// Stand-ins for sprites: the animator only passes the pointers on.
const char kSpriteBytes[2] = {};
// The address of one byte of the array. Two different bytes give two unequal pointers, which is
// all the comparisons need; there is no Sprite behind them, so nothing may read through them.
const eng::Sprite* SpriteA() {
    return reinterpret_cast<const eng::Sprite*>(&kSpriteBytes[0]);
}
const eng::Sprite* SpriteB() {
    return reinterpret_cast<const eng::Sprite*>(&kSpriteBytes[1]);
}

// Takes both the sprite and the alpha track of one object. The colour's channels start out
// different from one another, so a track that wrote more than alpha would show up in the green
// channel the track test reads.
struct FakeRenderer : eng::Component, eng::SpriteTarget, eng::ColorTarget {
    const eng::Sprite* sprite = nullptr;
    eng::Color color{0.2f, 0.4f, 0.6f, 1};
    void SetSprite(const eng::Sprite* s) override { sprite = s; }
    eng::Color GetColor() const override { return color; }
    void SetColor(const eng::Color& c) override { color = c; }
};

// Each test gets a fresh world, but time and the log are reached through static calls, so a test
// that changes the time scale puts it back and one that reads the log clears it first.
class AnimatorTest : public testing::Test {
  protected:
    eng::World world;
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    // Tests take this before running and expect events at offsets from it, so they don't depend on
    // the count at which they begin. The cast lets the numbers go into vectors of int.
    int FrameNumber() const { return static_cast<int>(eng::Time::FrameCount()); }
};

// ---- the gun: fly-in ending in Use, recoil on Fire -------------------------------------------

struct Gun : eng::Component {
    std::vector<std::string> useSeenIn;  // the animator's state when Use ran
    std::vector<int> useFrames;
    void Use() {
        // The state's name is read while the event runs. Had the exit transition been taken first,
        // this would record "Idle" instead of "FlyIn", so the entry proves the order of the two.
        useSeenIn.push_back(GetComponent<eng::Animator>()->CurrentStateName());
        useFrames.push_back(static_cast<int>(eng::Time::FrameCount()));
    }
};

// The fly-in and the recoil both end at x = 1, the resting place. Parked and Idle have no clip and
// so write no pose, which is why the object stays where the last clip left it. The exits to Idle
// have no condition and wait only for the clip's end.
std::shared_ptr<AnimatorController> GunController() {
    auto flyIn = std::make_shared<Clip>("FlyToPlayer", 0.5f);
    flyIn->PositionKeys("", {{0, {9, 0, 0}}, {0.5f, {1, 0, 0}}})
        .Event(0.5f, eng::AnimEvent::Call<&Gun::Use>());
    auto recoil = std::make_shared<Clip>("Recoil", 0.1f);
    recoil->PositionKeys("", {{0, {0.8f, 0, 0}}, {0.1f, {1, 0, 0}}});
    auto ctrl = std::make_shared<AnimatorController>();
    // Recoil has a Fire transition to itself, so a second shot starts the clip again rather than
    // waiting for the way back to Idle.
    ctrl->AddTrigger("Fire")
        .AddTrigger("FlyToPlayer")
        .AddState("Parked", nullptr)
        .AddState("FlyIn", flyIn)
        .AddState("Idle", nullptr)
        .AddState("Recoil", recoil)
        .AddTransition("Parked", "FlyIn", {Condition::Trigger("FlyToPlayer")})
        .AddTransition("FlyIn", "Idle", {}, {.hasExitTime = true})
        .AddTransition("Idle", "Recoil", {Condition::Trigger("Fire")})
        .AddTransition("Recoil", "Recoil", {Condition::Trigger("Fire")})
        .AddTransition("Recoil", "Idle", {}, {.hasExitTime = true});
    return ctrl;
}

TEST_F(AnimatorTest, FlyInCallsItsEndEventOnceBeforeTheExitTransition) {
    eng::GameObject* o = world.CreateObject("gun");
    auto* gun = o->AddComponent<Gun>();
    auto* anim = o->AddComponent<eng::Animator>(GunController());
    EXPECT_EQ(anim->CurrentStateName(), "Parked") << "starts at the entry state";
    anim->SetTrigger("FlyToPlayer");
    // The number of the next frame, the one that takes the trigger. That frame only enters FlyIn
    // at time 0, so the 0.5 s clip needs 30 further frames of 1/60 s and its end event is due at
    // start + 30.
    const int start = FrameNumber() + 1;
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "FlyIn");
    EXPECT_FALSE(anim->GetBool("FlyToPlayer")) << "the transition used its trigger up";
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 9) << "the new state shows its first key";
    // 29 steps bring the clip to 29/60 s, one step short of its end, so the event must not have
    // run yet.
    Frame(29);
    EXPECT_TRUE(gun->useFrames.empty());
    Frame();
    EXPECT_EQ(gun->useFrames, std::vector<int>{start + 30});
    EXPECT_EQ(gun->useSeenIn, std::vector<std::string>{"FlyIn"});
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 1);
    // Another second in Idle shows that the end event does not come again once its state has been
    // left.
    Frame(60);
    EXPECT_EQ(gun->useFrames.size(), 1u);
}

TEST_F(AnimatorTest, TriggersDriveRecoilAndUnknownParametersAreIgnored) {
    eng::GameObject* o = world.CreateObject("gun");
    auto* anim = o->AddComponent<eng::Animator>(GunController());
    anim->Play("Idle");
    // The log is shared beyond this test, so earlier entries have to go before an empty log can
    // mean anything.
    eng::ClearLog();
    anim->SetTrigger("Reload");   // not a parameter of this controller
    anim->SetBool("Fire", true);  // a trigger, not a flag
    anim->SetInteger("Fire", 3);
    EXPECT_FALSE(anim->GetBool("Reload"));
    Frame(10);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_TRUE(eng::LogEntries().empty()) << "no log for unknown parameters";

    anim->SetTrigger("Fire");
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "Recoil");
    // Three steps put the 0.1 s recoil at its middle. The next shot then has to bring the playhead
    // back to 0, which tells a real restart from a trigger that was merely swallowed while the
    // state's name stayed the same.
    Frame(3);
    anim->SetTrigger("Fire");  // a shot during the recoil restarts it
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "Recoil");
    EXPECT_NEAR(anim->NormalizedTime(), 0, 1e-6f);
    // Six steps of 1/60 s are exactly the clip's 0.1 s, counted from the restart and not from the
    // first shot.
    Frame(6);
    EXPECT_EQ(anim->CurrentStateName(), "Idle") << "back after the 0.1 s clip";
}

// ---- events on a looping clip ----------------------------------------------------------------

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoopIncludingAtTheWrap) {
    std::vector<std::pair<std::string, int>> fired;
    auto walk = std::make_shared<Clip>("Walk", 0.5f, true);
    // The events are added as middle, start, end, so the expected order can only come from their
    // times. The callbacks hold references to locals of this test, so no frame may run after it
    // returns.
    walk->Event(0.25f, [&](eng::GameObject&) { fired.emplace_back("mid", FrameNumber()); })
        .Event(0, [&](eng::GameObject&) { fired.emplace_back("start", FrameNumber()); })
        .Event(0.5f, [&](eng::GameObject&) { fired.emplace_back("end", FrameNumber()); });
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Walk", walk);
    world.CreateObject("walker")->AddComponent<eng::Animator>(ctrl);
    const int f0 = FrameNumber();
    Frame(60);
    // No transition comes first here, so the first frame already plays 1/60 s and the middle event
    // falls on frame 15. At frame 30 the loop wraps: the end event belongs to the old loop and
    // comes before the start event of the new one. 60 frames make two loops, and the last entry
    // opens the third.
    const std::vector<std::pair<std::string, int>> expected = {
        {"start", f0 + 1}, {"mid", f0 + 15}, {"end", f0 + 30},   {"start", f0 + 30},
        {"mid", f0 + 45},  {"end", f0 + 60}, {"start", f0 + 60},
    };
    EXPECT_EQ(fired, expected);
    eng::Time::SetTimeScale(0);
    Frame(30);
    // Put back before the check, because a scale left at 0 would also stop the clips of tests that
    // run later in the process.
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(fired.size(), expected.size()) << "scaled time stopped, the clip stopped";
}

// ---- the coin effect: a behaviour hides the object when its state is left --------------------

struct HideOnExit : eng::StateBehaviour {
    // The controller holds one behaviour object, so this count runs on across both uses of the
    // effect.
    int exits = 0;
    void OnStateExit(eng::Animator& animator) override {
        ++exits;
        // Switches the object off from inside the animator's own transition, so the animator is
        // removed from its system while that system is still working on it.
        animator.GetGameObject()->SetActive(false);
    }
};

TEST_F(AnimatorTest, StateExitBehaviourHidesTheEffectAndReuseRestartsIt) {
    auto hide = std::make_shared<HideOnExit>();
    auto collect = std::make_shared<Clip>("Collect", 0.25f);
    collect->ScaleKeys("", {{0, eng::Vec3(0.5f)}, {0.25f, eng::Vec3(1.5f)}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Collect", collect)
        .AddState("Gone", nullptr)
        .AddBehaviour("Collect", hide)
        .AddTransition("Collect", "Gone", {}, {.hasExitTime = true});
    eng::GameObject* effect = world.CreateObject("effect");
    auto* anim = effect->AddComponent<eng::Animator>(ctrl);

    for (int use = 1; use <= 2; ++use) {
        // The 0.25 s clip lasts 15 steps. After 14 the effect must still be showing, and the
        // single step that follows ends the clip, leaves the state and hides the object.
        Frame(14);
        EXPECT_TRUE(effect->ActiveSelf());
        EXPECT_EQ(anim->CurrentStateName(), "Collect");
        Frame();
        // Comparing with the round number also catches an exit reported twice: neither hiding the
        // object from within the callback nor showing it again may add to the count.
        EXPECT_EQ(hide->exits, use);
        EXPECT_FALSE(effect->ActiveSelf());
        EXPECT_EQ(world.System<eng::AnimatorSystem>().Count(), 0u);
        Frame(5);
        effect->SetActive(true);  // the pool hands it out again
        // Checked with no frame in between: switching the object on is enough to go back to the
        // entry state at time 0, so the pool's user never sees the old "Gone" state.
        EXPECT_EQ(anim->CurrentStateName(), "Collect");
        EXPECT_NEAR(anim->NormalizedTime(), 0, 1e-6f);
    }
}

// ---- the enemy: re-enable restarts at the entry state ----------------------------------------

struct EnemyRoot : eng::Component {
    // Fires before the visual child's animator wakes, as a pooled enemy's OnEnable does.
    void OnEnable() {
        // Runs each time the root is switched on, so every reuse sets the trigger again. The child
        // and its animator must exist by then, which is why the prefab creates them before it adds
        // this component.
        GetGameObject()->Find("visual")->GetComponent<eng::Animator>()->SetTrigger("Walk");
    }
};

std::shared_ptr<AnimatorController> EnemyController() {
    auto ctrl = std::make_shared<AnimatorController>();
    // Die counts as a parameter with default 0, so neither any-state transition can hold until a
    // test sets 1 or 2.
    ctrl->AddTrigger("Walk")
        .AddTrigger("Idle")
        .AddInt("Die")
        .AddState("Idle", std::make_shared<Clip>("Idle", 1.0f, true))
        .AddState("Walk", std::make_shared<Clip>("Walk", 0.5f, true))
        .AddState("Die1", nullptr)
        .AddState("Die2", nullptr)
        .AddTransition("Idle", "Walk", {Condition::Trigger("Walk")})
        .AddTransition("Walk", "Idle", {Condition::Trigger("Idle")})
        .AddAnyStateTransition("Die1", {Condition::IntEquals("Die", 1)})
        .AddAnyStateTransition("Die2", {Condition::IntEquals("Die", 2)});
    return ctrl;
}

TEST_F(AnimatorTest, ReenableRestartsAtEntryWithDefaultParameters) {
    eng::Prefab enemy{
        "enemy", [](eng::GameObject& root) {
            root.CreateChild("visual")->AddComponent<eng::Animator>(EnemyController());
            root.AddComponent<EnemyRoot>();
        }};
    eng::GameObject* o = world.Instantiate(enemy);
    auto* anim = o->Find("visual")->GetComponent<eng::Animator>();
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "Walk") << "a trigger set just before waking counts";
    // Die stays at 2 in the frames that follow, so the any-state condition keeps holding inside
    // Die2. The state must not be entered again because of that.
    anim->SetInteger("Die", 2);
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "Die2");
    Frame(10);
    EXPECT_EQ(anim->CurrentStateName(), "Die2") << "an any-state transition does not restart";

    o->SetActive(false);
    EXPECT_EQ(anim->GetInteger("Die"), 0) << "parameters return to their defaults";
    // The root's OnEnable sets Walk during this call, yet the state is still Idle right after it,
    // since the transition is taken only in the next frame. Reaching Walk then also shows that Die
    // was reset, as a leftover 2 would have led to Die2.
    o->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "Walk");
}

// ---- tracks ----------------------------------------------------------------------------------

TEST_F(AnimatorTest, TracksKeySpritesTransformsColourAndChildren) {
    auto clip = std::make_shared<Clip>("Open", 1.0f);
    // Tracks name their object by its path below the animator: the empty path is the object
    // itself, "Body/Flash" a grandchild.
    clip->SpriteKeys("Body", {{0, SpriteA()}, {0.5f, SpriteB()}})
        .PositionKeys("Body", {{0, {0, 0, 0}}, {1, {2, 0, 4}}})
        .RotationKeys("", {{0, {90, 0, 0}}, {1, {90, 0, 180}}})
        .AlphaKeys("Body", {{0, 1}, {1, 0}})
        .ActiveKeys("Body/Flash", {{0, true}, {0.5f, false}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Open", clip);
    eng::GameObject* box = world.CreateObject("box");
    eng::GameObject* body = box->CreateChild("Body");
    eng::GameObject* flash = body->CreateChild("Flash");
    // Off before the clip starts, so the track has to find an inactive object and switch it on.
    flash->SetActive(false);
    auto* renderer = body->AddComponent<FakeRenderer>();
    box->AddComponent<eng::Animator>(ctrl);

    // At 15/60 s every linear track stands at a quarter: x is 2 * 0.25 = 0.5, z is 4 * 0.25 = 1,
    // the angle is 180 * 0.25 = 45 and alpha is 1 - 0.25 = 0.75. Sprites and active flags are not
    // blended and still hold their first key.
    Frame(15);  // a quarter of the clip
    EXPECT_EQ(renderer->sprite, SpriteA());
    EXPECT_NEAR(body->GetTransform().LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body->GetTransform().LocalPosition().z, 1.0f, 1e-4f);
    EXPECT_NEAR(box->GetTransform().LocalEulerAngles().z, 45, 1e-2f);
    EXPECT_NEAR(renderer->color.a, 0.75f, 1e-4f);
    EXPECT_EQ(renderer->color.g, 0.4f) << "alpha keeps the colour";
    EXPECT_TRUE(flash->ActiveSelf());
    // The clip is now at 0.5 s, exactly on the second key of the stepped tracks. A key counts from
    // its own time on, not only after it.
    Frame(15);
    EXPECT_EQ(renderer->sprite, SpriteB()) << "sprites step at their key";
    EXPECT_FALSE(flash->ActiveSelf());
    // 70 frames in all, ten past the end. A clip that doesn't loop keeps its last key, and the
    // comparison is exact because nothing is blended there.
    Frame(40);
    EXPECT_EQ(body->GetTransform().LocalPosition(), eng::Vec3(2, 0, 4)) << "holds the end";
}

// ---- conditions ------------------------------------------------------------------------------

TEST_F(AnimatorTest, ConditionsCompareEachParameterType) {
    struct Case {
        const char* label;
        Condition condition;
        std::function<void(eng::Animator&)> set;
        bool moves;
    };
    // Unset, Close is false, Die is 0 and Speed is 0.25, which decides the cases that set nothing:
    // "int less" passes as 0 < 1. Greater is strict, so Die = 1 fails against 1. A condition on an
    // unknown parameter fails even when it asks for false, so a missing flag is not the same as an
    // unset one.
    const Case cases[] = {
        {"bool true", Condition::Bool("Close", true), [](auto& a) { a.SetBool("Close", true); },
         true},
        {"bool true unset", Condition::Bool("Close", true), [](auto&) {}, false},
        {"bool false", Condition::Bool("Close", false), [](auto&) {}, true},
        {"int equals", Condition::IntEquals("Die", 1), [](auto& a) { a.SetInteger("Die", 1); },
         true},
        {"int equals other", Condition::IntEquals("Die", 1),
         [](auto& a) { a.SetInteger("Die", 2); }, false},
        {"int greater", Condition::IntGreater("Die", 1), [](auto& a) { a.SetInteger("Die", 2); },
         true},
        {"int greater equal", Condition::IntGreater("Die", 1),
         [](auto& a) { a.SetInteger("Die", 1); }, false},
        {"int less", Condition::IntLess("Die", 1), [](auto&) {}, true},
        {"float greater", Condition::FloatGreater("Speed", 0.5f),
         [](auto& a) { a.SetFloat("Speed", 0.6f); }, true},
        {"float less", Condition::FloatLess("Speed", 0.5f),
         [](auto& a) { a.SetFloat("Speed", 0.6f); }, false},
        {"unknown parameter", Condition::Bool("Nope", false), [](auto&) {}, false},
    };
    for (const Case& c : cases) {
        // Every case has its own controller and object. Those of earlier cases stay in the world
        // and step along without affecting the new one.
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddBool("Close").AddInt("Die").AddFloat("Speed", 0.25f);
        ctrl->AddState("A", nullptr).AddState("B", nullptr).AddTransition("A", "B", {c.condition});
        auto* anim = world.CreateObject(c.label)->AddComponent<eng::Animator>(ctrl);
        c.set(*anim);
        Frame();
        EXPECT_EQ(anim->IsInState("B"), c.moves) << c.label;
    }
}

// ---- shortcuts give the same bits as the general path ---------------------------------------

bool SameBits(float a, float b) {
    // Stricter than ==, which takes 0 and -0 as equal, and it also accepts two NaNs with the same
    // bits.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Keys with repeated times, samples before, on, between and after them, in order and at random.
TEST(ClipSampling, FromTheLastHitMatchesASearch) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> keyCount(1, 6), coin(0, 3);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::pair<float, eng::Vec3>> keys;
        // The first key may lie before time 0. Times never go down from key to key, but about a
        // quarter of the keys repeat the time before them, which makes segments of zero length.
        float at = unit(rng) - 0.5f;
        for (int k = keyCount(rng); k > 0; --k) {
            if (coin(rng) != 0) at += unit(rng) * 0.3f;  // else the same time again
            keys.emplace_back(at, eng::Vec3(unit(rng), unit(rng), unit(rng)));
        }
        Clip clip("c");
        clip.PositionKeys("", keys);
        const eng::Track& track = clip.tracks[0];
        // Both hints live through all 100 samples of a round, so a lookup can start from one left
        // by a sample far ahead or behind. The results must not depend on it.
        size_t stepHint = 0, linearHint = 0;
        float t = -1;
        for (int i = 0; i < 100; ++i) {
            // One sample in four jumps anywhere from -1 to 2, which can be backwards or outside
            // the keys. One in four hits a key's time exactly, and the other half move on by less
            // than 0.05, as frames do.
            switch (coin(rng)) {
                case 0:
                    t = unit(rng) * 3 - 1;
                    break;  // a jump
                case 1:
                    t = track.keys[static_cast<size_t>(i) % track.keys.size()].time;
                    break;
                default:
                    t += unit(rng) * 0.05f;
                    break;  // a frame on
            }
            EXPECT_EQ(eng::SampleStep(track, t, stepHint), eng::SampleStep(track, t)) << t;
            const eng::Vec4 fast = eng::SampleLinear(track, t, linearHint);
            const eng::Vec4 general = eng::SampleLinear(track, t);
            for (int c = 0; c < 4; ++c)
                ASSERT_TRUE(SameBits(fast[c], general[c])) << t;
        }
    }
}

// A looping clip's playhead is wrapped with the lengths counted so far instead of fmod; the
// pose must be the one fmod's time gives, bit for bit, through short and long frames.
TEST_F(AnimatorTest, LoopingPlayheadMatchesTheClipsOwnLocalTime) {
    struct Case {
        float length;
        float speed;
    };
    // The cases differ in how often a frame wraps. With length 1/12 and speed 1.7 a frame of 0.34
    // s plays 0.578 s, almost seven loops at once; with length 3 and speed 2 it takes several
    // frames to finish one.
    for (const Case c : {Case{0.4f, 1}, Case{1.0f / 12, 1.7f}, Case{0.7f, 0.3f}, Case{3, 2}}) {
        auto clip = std::make_shared<Clip>("Loop", c.length, true);
        // The first and last poses differ, so a playhead that wraps a hair too early or too late
        // lands on a visibly different position.
        clip->PositionKeys("",
                           {{0, {0, 0, 0}}, {c.length * 0.3f, {1, 2, 3}}, {c.length, {5, 0, 1}}});
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("Loop", clip, c.speed);
        eng::GameObject* o = world.CreateObject("looper");
        auto* anim = o->AddComponent<eng::Animator>(ctrl);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> dt(0, 0.34f);
        double played = 0;
        for (int i = 0; i < 3000; ++i) {
            // Every fiftieth frame has no length, so the pose must also hold when time stands
            // still.
            const float step = i % 50 == 0 ? 0 : dt(rng);
            world.Frame(step);
            // Adds the time the engine says has passed, not the step asked for. The sum is kept in
            // double and grows over the whole run, unwrapped, so that LocalTime works from the
            // full played time.
            played += static_cast<double>(eng::Time::DeltaTime()) * c.speed;
            const eng::Vec3 expected(eng::SampleLinear(clip->tracks[0], clip->LocalTime(played)));
            const eng::Vec3 shown = o->GetTransform().LocalPosition();
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(SameBits(shown[k], expected[k])) << c.length << " frame " << i;
        }
        EXPECT_TRUE(anim->IsInState("Loop"));
        eng::Destroy(o);
        Frame();
    }
}

// Two animators get the same parameter changes and frames; one also has a parameter no
// transition reads set to a new value every frame, which makes it look at every transition
// every step. Skipping the looks that could not have changed anything must not show.
TEST_F(AnimatorTest, SkippedTransitionChecksChangeNothing) {
    auto walk = std::make_shared<Clip>("Walk", 0.4f, true);
    walk->PositionKeys("", {{0, {0, 0, 0}}, {0.4f, {1, 0, 0}}});
    auto close = std::make_shared<Clip>("Close", 0.3f, true);
    close->PositionKeys("", {{0, {0, 1, 0}}, {0.3f, {0, 2, 0}}});
    auto once = std::make_shared<Clip>("Once", 0.5f);
    once->PositionKeys("", {{0, {0, 0, 3}}, {0.5f, {0, 0, 4}}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("Go").AddBool("Close").AddInt("Die").AddFloat("Speed").AddFloat("Noise");
    // An exit time can come true by the clip merely playing on, with no parameter touched, so a
    // check may not be skipped just because nothing was set. Close has both kinds for Go: the way
    // to Once also waits for the exit time, the way to Empty does not.
    ctrl->AddState("Walk", walk)
        .AddState("Close", close, 1.5f)
        .AddState("Once", once)
        .AddState("Empty", nullptr)
        .AddAnyStateTransition("Once", {Condition::IntEquals("Die", 1)})
        .AddTransition("Walk", "Close", {Condition::Bool("Close", true)})
        .AddTransition("Walk", "Walk", {Condition::Trigger("Go")})
        .AddTransition("Close", "Walk", {Condition::Bool("Close", false)})
        .AddTransition("Close", "Once", {Condition::Trigger("Go")}, {.hasExitTime = true})
        .AddTransition("Close", "Empty", {Condition::Trigger("Go")})
        .AddTransition("Once", "Close", {Condition::FloatGreater("Speed", 0.5f)},
                       {.hasExitTime = true, .exitTime = 0.5f})
        .AddTransition("Once", "Walk", {Condition::IntNotEquals("Die", 1)}, {.hasExitTime = true})
        .AddTransition("Empty", "Walk", {}, {.hasExitTime = true});
    eng::GameObject* lazyObject = world.CreateObject("lazy");
    eng::GameObject* eagerObject = world.CreateObject("eager");
    auto* lazy = lazyObject->AddComponent<eng::Animator>(ctrl);
    auto* eager = eagerObject->AddComponent<eng::Animator>(ctrl);

    std::mt19937 rng(3);
    std::uniform_int_distribution<int> op(0, 9), die(0, 2);
    std::uniform_real_distribution<float> dt(0, 0.1f);
    int moves = 0;
    for (int i = 0; i < 5000; ++i) {
        // Both numbers are drawn once per frame, before the loop over the animators, so the two
        // get exactly the same change.
        const int o = op(rng), d = die(rng);
        const bool flag = o % 2 == 0;
        for (eng::Animator* a : {lazy, eager}) {
            switch (o) {
                case 0:
                    a->SetTrigger("Go");
                    break;
                case 1:
                    a->ResetTrigger("Go");
                    break;
                case 2:
                case 3:
                    a->SetBool("Close", flag);
                    break;
                case 4:
                    a->SetInteger("Die", d);
                    break;
                case 5:
                    a->SetFloat("Speed", flag ? 0.7f : 0.2f);
                    break;
                case 6:
                    if (i % 7 == 0) a->Play("Once", 0.4f);
                    break;
                default:
                    break;  // frames with nothing set
            }
        }
        // The lazy one is told nothing new: only the eager one sees the noise change.
        eager->SetFloat("Noise", static_cast<float>(i) + 0.5f);
        // Counts changes of name only; Walk restarting itself on Go is not seen here. The total at
        // the end guards against a run in which both animators agree because neither ever moves.
        const std::string before = lazy->CurrentStateName();
        world.Frame(i % 97 == 0 ? 0.0f : dt(rng));
        ASSERT_EQ(lazy->CurrentStateName(), eager->CurrentStateName()) << "frame " << i;
        ASSERT_TRUE(SameBits(lazy->NormalizedTime(), eager->NormalizedTime())) << "frame " << i;
        ASSERT_EQ(lazyObject->GetTransform().LocalPosition(),
                  eagerObject->GetTransform().LocalPosition());
        if (lazy->CurrentStateName() != before) ++moves;
    }
    EXPECT_GT(moves, 500) << "the run went through many transitions";
}

// ---- the animation phase keeps its order -----------------------------------------------------

std::vector<std::string> g_shown;

struct LoggingTarget : eng::Component, eng::SpriteTarget {
    // The clip has a single key, yet the test expects one entry per live animator in every frame.
    // The sprite is therefore handed over on each step even when it hasn't changed.
    void SetSprite(const eng::Sprite*) override { g_shown.push_back(GetGameObject()->Name()); }
};

// Animators switched off and on at random leave holes that are closed only now and then; the
// animators must still step in the order they were last switched on.
TEST_F(AnimatorTest, AnimatorsStepInTheOrderTheyWereSwitchedOn) {
    auto clip = std::make_shared<Clip>("Show", 1.0f, true);
    clip->SpriteKeys("", {{0, SpriteA()}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Show", clip);
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        eng::GameObject* o = world.CreateObject("o" + std::to_string(i));
        o->AddComponent<LoggingTarget>();
        o->AddComponent<eng::Animator>(ctrl);
        objects.push_back(o);
    }
    std::vector<std::string> order;  // the expected order of the live ones
    for (eng::GameObject* o : objects)
        order.push_back(o->Name());
    std::mt19937 rng(5);
    std::uniform_int_distribution<size_t> pick(0, objects.size() - 1);
    for (int frame = 0; frame < 300; ++frame) {
        // Frame 0 switches nothing and so checks the order of creation; later frames make up to
        // eight switches. An object can be picked twice in one frame, and going off and on again
        // moves it to the end.
        for (int k = frame % 9; k > 0; --k) {
            eng::GameObject* o = objects[pick(rng)];
            const bool on = !o->ActiveSelf();
            o->SetActive(on);
            // Removes the name whether the object went off or came on, and does nothing if it
            // isn't listed. This works by name, so the names must be unique.
            std::erase(order, o->Name());
            if (on) order.push_back(o->Name());
        }
        // Emptied after the switching, so that only what the frame itself hands over is compared.
        g_shown.clear();
        Frame();
        ASSERT_EQ(g_shown, order) << "frame " << frame;
    }
}

// ---- settled animators against their own steps ------------------------------------------------

const char kFrameBytes[6] = {};
// Valid for 0 to 5, the bytes of the array; the clips below stay within that.
const eng::Sprite* FrameSprite(int i) {
    return reinterpret_cast<const eng::Sprite*>(&kFrameBytes[i]);
}

std::vector<std::string> g_played;  // every sprite handed over and every event, in order

struct FrameTarget : eng::Component, eng::SpriteTarget {
    // Turns the pointer back into its frame number by subtracting the array's start, so only
    // pointers made by FrameSprite may arrive here.
    void SetSprite(const eng::Sprite* s) override {
        g_played.push_back(GetGameObject()->Name() + " " +
                           std::to_string(reinterpret_cast<const char*>(s) - kFrameBytes));
    }
};

// A crowd of animators on a controller with every kind of state the step can meet: sprite
// loops with and without events, a clip that plays once with an event at its start and then
// lies on its last frame, a still frame, a clip with a second track, an exit time after two
// loops, and transitions on each kind of parameter. Seeded frames of parameter changes, Play,
// reads of the playhead, animators and objects switched off and on, and odd frame times.
// Returns what was shown and read, frame by frame.
std::vector<std::string> PlayAnimatorCrowd(unsigned seed, bool settled) {
    // Cleared on entry as well as on return: the world is destroyed only after the result has been
    // taken, and anything recorded then would otherwise open the next run.
    g_played.clear();
    eng::World world;
    // Chosen before any animator exists, so the whole run goes one way.
    world.System<eng::AnimatorSystem>().SetSettledSteps(settled);
    auto frames = [](int from, int count) {
        std::vector<const eng::Sprite*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(FrameSprite(from + i));
        return out;
    };
    auto note = [](const char* what) {
        return [what](eng::GameObject& o) { g_played.push_back(o.Name() + " " + what); };
    };
    auto walk = std::make_shared<Clip>("Walk", 0.4f, true);
    // Each clip's length is its frame count divided by the last argument: 4 frames at 10 fill 0.4
    // s here, and 4 at 8 fill the 0.5 s of Die.
    walk->SpriteFrames("", frames(0, 4), 10);
    auto bark = std::make_shared<Clip>("Bark", 0.3f, true);
    bark->SpriteFrames("", frames(1, 3), 10).Event(0, note("bark"));
    auto die = std::make_shared<Clip>("Die", 0.5f);
    die->SpriteFrames("", frames(2, 4), 8).Event(0, note("die"));
    // A clip of length 0 has no duration to divide by, so its playhead is an edge case for both
    // ways of stepping.
    auto still = std::make_shared<Clip>("Still", 0);
    still->SpriteKeys("", {{0, FrameSprite(5)}});
    auto sway = std::make_shared<Clip>("Sway", 0.2f, true);
    sway->SpriteFrames("", frames(0, 2), 10).PositionKeys("", {{0, {0, 0, 0}}, {0.2f, {1, 0, 0}}});
    auto arm = std::make_shared<Clip>("Arm", 0.25f, true);
    arm->SpriteFrames("", frames(3, 2), 8);
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("Go").AddBool("Close").AddInt("Die").AddFloat("Speed");
    ctrl->AddState("Walk", walk)
        .AddState("Bark", bark, 1.5f)
        .AddState("Die", die)
        .AddState("Still", still)
        .AddState("Sway", sway, 0.5f)
        .AddState("Arm", arm)
        .AddAnyStateTransition("Die", {Condition::IntEquals("Die", 1)})
        .AddTransition("Walk", "Bark", {Condition::Bool("Close", true)})
        .AddTransition("Bark", "Walk", {Condition::Bool("Close", false)})
        .AddTransition("Walk", "Arm", {Condition::Trigger("Go")})
        .AddTransition("Arm", "Sway", {}, {.hasExitTime = true, .exitTime = 2})
        .AddTransition("Sway", "Still", {Condition::FloatGreater("Speed", 0.5f)})
        .AddTransition("Still", "Walk", {Condition::Trigger("Go")})
        .AddTransition("Die", "Walk", {Condition::IntEquals("Die", 2)});
    std::vector<eng::GameObject*> objects;
    std::vector<eng::Animator*> animators;
    for (int i = 0; i < 30; ++i) {
        eng::GameObject* o = world.CreateObject("a" + std::to_string(i));
        o->AddComponent<FrameTarget>();
        animators.push_back(o->AddComponent<eng::Animator>(ctrl));
        objects.push_back(o);
    }
    const char* states[] = {"Walk", "Bark", "Die", "Still", "Sway", "Arm"};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dt(0, 0.05f);
    for (int frame = 0; frame < 1500; ++frame) {
        // Up to three changes before each frame. What is drawn depends only on the generator and
        // never on an animator's state, so both runs follow the same script even if their results
        // part.
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
            const size_t i = rng() % animators.size();
            eng::Animator* a = animators[i];
            switch (rng() % 9) {
                case 0:
                    a->SetTrigger("Go");
                    break;
                case 1:
                    a->SetBool("Close", rng() % 2 == 0);
                    break;
                case 2:
                    a->SetInteger("Die", static_cast<int>(rng() % 3));
                    break;
                case 3:
                    a->SetFloat("Speed", rng() % 2 == 0 ? 0.7f : 0.2f);
                    break;
                case 4:
                    a->Play(states[rng() % 6], std::uniform_real_distribution<float>(0, 1.5f)(rng));
                    break;
                case 5:
                    // Switches off the animator alone, while the next case switches the whole
                    // object; the two can overlap in either order.
                    a->SetEnabled(!a->Enabled());
                    break;
                case 6:
                    objects[i]->SetActive(!objects[i]->ActiveSelf());
                    break;
                default:  // the game reads the playhead now and then
                    // Falls between frames, so a playhead that is brought up to date only later
                    // would be caught. The bits are recorded, not a rounded number.
                    g_played.push_back(
                        std::to_string(std::bit_cast<uint32_t>(a->NormalizedTime())));
                    break;
            }
        }
        world.Frame(frame % 89 == 0 ? 0.0f : dt(rng));
        // Marks where the frame's own sprites and events end and the readings of all animators
        // begin, so that an entry can't slip from one part to the other unnoticed.
        g_played.push_back("frame");
        for (eng::Animator* a : animators)
            g_played.push_back(a->CurrentStateName() + " " +
                               std::to_string(std::bit_cast<uint32_t>(a->NormalizedTime())));
    }
    return std::exchange(g_played, {});
}

// The settled step stands for the animator's own: every sprite, event, state and playhead the
// same, in the same order, frame by frame.
TEST(AnimatorSettled, StepsMatchTheAnimatorsOwnOnSeededCrowds) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // The runs go one after the other, never interleaved, because both record into the same
        // global list.
        const std::vector<std::string> settled = PlayAnimatorCrowd(seed, true);
        const std::vector<std::string> own = PlayAnimatorCrowd(seed, false);
        // Stops here if the lengths differ, since the loop below indexes both lists by the size of
        // the first.
        ASSERT_EQ(settled.size(), own.size());
        for (size_t i = 0; i < settled.size(); ++i)
            ASSERT_EQ(settled[i], own[i]) << "entry " << i;
    }
}

}  // namespace
