/*
 * Steps a world in fixed 1/60 s frames and checks what tweens do to transforms, values and
 * callbacks. A test starts tweens through the static Tween calls, advances time with Frame, then
 * reads the transform, Tween::Count or variables captured by its callbacks. Expected frame counts
 * rest on one rule: a tween's first frame shows its start, so one of d seconds ends on frame 60 *
 * d + 1. The seeded tests keep their own small model of which tweens should be running, change it
 * alongside each call and compare the two after stepping. The easing tests at the end need no
 * world.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace {

using eng::EaseType;
using eng::Tween;
using eng::Vec3;

class TweenTest : public testing::Test {
  protected:
    eng::World world;
    // The world has to stay declared above this: members are initialised in declaration order, and
    // this initialiser already calls into it.
    eng::GameObject* obj = world.CreateObject("obj");
    // Half a second of tweening takes 31 of these frames and a whole second 61, because the first
    // one adds no progress.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
};

TEST_F(TweenTest, ValueTweenRunsLinearlyForOneSecondByDefault) {
    std::vector<float> values;
    bool done = false;
    Tween::Value(obj, 0, 2, [&](float v) { values.push_back(v); }).OnComplete([&] { done = true; });
    Frame();  // the frame it starts in shows the start value
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 0.0f);
    Frame(30);
    EXPECT_NEAR(values.back(), 1.0f, 1e-5f) << "half the time, half the way";
    // This makes 60 frames in all, so 59/60 s has passed and the tween is one step short of its
    // end.
    Frame(29);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done) << "one second after its first frame";
    EXPECT_EQ(values.back(), 2.0f);
    Frame(5);
    // One start frame and 60 steps give 61 values; the five extra frames must add none.
    EXPECT_EQ(values.size(), 61u) << "nothing after the end";
}

TEST_F(TweenTest, MoveTweenDefaultsToExponentialEaseOut) {
    Tween::MoveTo(obj, {10, 0, 0});
    // The first frame is time zero, so 31 frames are 0.5 s, half of the default one second.
    Frame(31);
    const float x = obj->GetTransform().Position().x;
    // A linear move would be at 5 here, so being past it shows that the default curve is an
    // ease-out.
    EXPECT_GT(x, 5.0f);
    EXPECT_NEAR(x, 10 * eng::Ease(EaseType::OutExpo, 0.5f), 1e-3f);
    Frame(30);
    // Compared exactly: the last step has to land on the target itself, not a rounding error away.
    EXPECT_EQ(obj->GetTransform().Position(), Vec3(10, 0, 0));
    EXPECT_EQ(Tween::Count(obj), 0);
}

TEST_F(TweenTest, NewTweenOfTheSameKindReplacesTheRunningOne) {
    bool firstDone = false, secondDone = false, valueDone = false;
    Tween::MoveTo(obj, {10, 0, 0}).OnComplete([&] { firstDone = true; });
    // A value tween accepts a null callback; it then serves only for its timing and its
    // completion.
    Tween::Value(obj, 0, 1, nullptr).Duration(0.5f).OnComplete([&] { valueDone = true; });
    Frame(20);
    Tween::MoveTo(obj, {0, 0, -4}).Duration(0.5f).OnComplete([&] { secondDone = true; });
    EXPECT_EQ(Tween::Count(obj), 2) << "a move replaces the move, not the value tween";
    // Long enough for the first move's full second to have passed too, so its silent completion
    // means it was dropped, not that it is still running.
    Frame(120);
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_TRUE(valueDone);
    EXPECT_EQ(obj->GetTransform().Position(), Vec3(0, 0, -4));
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartWhenItEnds) {
    int steps = 0;
    // Timeline in frames: the delay ends on frame 31, which shows the start, and 0.25 s is 15
    // more, so the move is done on frame 46.
    Tween::MoveTo(obj, {0, 0, 2})
        .Delay(0.5f)
        .Duration(0.25f)
        .Ease(EaseType::Linear)
        .OnUpdate([&](float) { ++steps; });
    Frame(30);
    obj->GetTransform().SetPosition({4, 0, 0});  // moved by other code during the delay
    EXPECT_EQ(steps, 0);
    Frame();
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(glm::distance(obj->GetTransform().Position(), Vec3(4, 0, 0)), 0, 1e-5f)
        << "starts where the object is";
    // Frame 45, with 14/60 s of the move behind it, so the tween still has to be listed.
    Frame(14);
    EXPECT_EQ(Tween::Count(obj), 1);
    Frame();
    EXPECT_EQ(Tween::Count(obj), 0) << "done 0.25 s after the delay";
    EXPECT_EQ(obj->GetTransform().Position(), Vec3(0, 0, 2));
}

TEST_F(TweenTest, PausesWhileInactiveOrTimeIsStopped) {
    eng::GameObject* child = obj->CreateChild("child");
    float last = -1;
    bool done = false;
    Tween::Value(child, 0, 1, [&](float v) { last = v; }).OnComplete([&] { done = true; });
    // The 16 frames here and the 45 at the end make the 61 that one second needs; the 200 paused
    // frames between them must count for nothing.
    Frame(16);
    const float before = last;
    obj->SetActive(false);  // the parent: the child is inactive in the hierarchy
    Frame(100);
    EXPECT_EQ(last, before);
    EXPECT_EQ(Tween::Count(child), 1) << "paused, not cancelled";
    obj->SetActive(true);
    // Zero time scale is a different pause from inactivity: the object is active again and frames
    // still run, but no tween time passes.
    eng::Time::SetTimeScale(0);
    Frame(100);
    EXPECT_EQ(last, before);
    eng::Time::SetTimeScale(1);
    Frame(44);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

// Target for callbacks bound to a component's methods instead of to a lambda, which lets the tween
// system know whose lifetime they depend on.
struct Listener : eng::Component {
    int updates = 0;
    int completions = 0;
    void Step() { ++updates; }
    void Done() { ++completions; }
};

TEST_F(TweenTest, CallbacksNeverRunOnceTheirObjectIsDestroyed) {
    bool done = false;
    Tween::MoveTo(obj, {1, 0, 0}).Duration(0.5f).OnComplete([&] { done = true; });
    // A tween on another object calling back into a component that dies first.
    eng::GameObject* mover = world.CreateObject("mover");
    auto* listener = world.CreateObject("listener")->AddComponent<Listener>();
    Tween::MoveTo(mover, {1, 0, 0})
        .Duration(0.5f)
        .OnUpdate(listener, &Listener::Step)
        .OnComplete(listener, &Listener::Done);
    Frame(10);
    // The start frame calls the update callback too, so ten frames give ten calls.
    EXPECT_EQ(listener->updates, 10);
    world.Destroy(obj);
    // The component goes with its object, so its counters must not be read after the next frames;
    // the mover's position and the live count stand in for them.
    world.Destroy(listener->GetGameObject());
    Frame(60);
    EXPECT_FALSE(done);
    EXPECT_EQ(mover->GetTransform().Position(), Vec3(1, 0, 0)) << "its own tween goes on";
    // Zero over the whole world: the mover's tween has finished, and the destroyed object's tween
    // has left no entry behind.
    EXPECT_EQ(world.System<eng::TweenSystem>().Live(), 0u);
}

TEST_F(TweenTest, StopDropsEveryTweenOfTheObjectOnly) {
    eng::GameObject* other = world.CreateObject("other");
    int completions = 0;
    Tween::MoveToAxis(obj, 0, 5).OnComplete([&] { ++completions; });
    Tween::ScaleTo(obj, Vec3(2)).OnComplete([&] { ++completions; });
    Tween::Value(other, 0, 1, nullptr).OnComplete([&] { ++completions; });
    // Stops partway through the one-second tweens, so the position is neither the start nor the
    // end and a snap to either would show below.
    Frame(10);
    const Vec3 at = obj->GetTransform().Position();
    Tween::Stop(obj);
    EXPECT_EQ(Tween::Count(obj), 0);
    Frame(100);
    // The one completion is the other object's; the two stopped tweens end without calling theirs.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(obj->GetTransform().Position(), at);
}

TEST_F(TweenTest, MoveToAxisLeavesTheOtherAxesToOtherCode) {
    Tween::MoveToAxis(obj, 0, 3).Duration(0.5f);
    Frame(10);
    // Changes y and z in the middle of the move. They last to the end only if the tween writes x
    // alone; writing a whole position would put both back to 0.
    obj->GetTransform().SetPosition(obj->GetTransform().Position() + Vec3(0, 1, 7));
    Frame(30);
    EXPECT_EQ(obj->GetTransform().Position(), Vec3(3, 1, 7));
}

// The start-field car's flight: a relative move in its own axes, chained from the completion
// callback, while other code shifts it along z.
TEST_F(TweenTest, MoveByUsesOwnAxesAndChainsFromItsCompletion) {
    // The turn makes own and world axes differ, so a move that took its offset in world axes would
    // end on x instead of z.
    obj->GetTransform().SetLocalEulerAngles({90, 0, 90});  // own +x is world +z
    bool second = false;
    Tween::MoveBy(obj, {2, 0, 0}).Duration(0.25f).Ease("linear").OnComplete([&] {
        Tween::MoveBy(obj, {-1, 0, 0}).Duration(0.25f).Ease("quadratic ease-in").OnComplete([&] {
            second = true;
        });
    });
    Frame(5);
    // Shifts the object along world x while the move runs along z. A move that wrote its start
    // plus an offset would take x back to 0, while the test expects 10 at the end.
    obj->GetTransform().Translate({10, 0, 0});
    // Frame 16 in all: 0.25 s is 15 steps after the start frame, so the first move completes here
    // and its callback starts the second.
    Frame(11);
    EXPECT_NEAR(obj->GetTransform().Position().z, 2, 1e-4f);
    // The second move counts the frame it was started in as its time zero, so it ends 15 frames
    // later, on frame 31; this stops at frame 30.
    Frame(14);
    EXPECT_FALSE(second);
    Frame();
    EXPECT_TRUE(second) << "the chained move starts with no frame lost";
    const Vec3 p = obj->GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 1, 1e-4f);
}

TEST_F(TweenTest, ScaleFromShowsItsStartAtOnce) {
    obj->GetTransform().SetLocalScale({-1, 1, 1});
    // The scale held at the call, mirror included, becomes the end value, and the zero given here
    // is written before a frame has run.
    Tween::ScaleFrom(obj, Vec3(0)).Duration(0.15f).Ease(EaseType::InSine);
    EXPECT_EQ(obj->GetTransform().LocalScale(), Vec3(0));
    // 0.15 s is 9 steps, plus the start frame.
    Frame(10);
    EXPECT_EQ(obj->GetTransform().LocalScale(), Vec3(-1, 1, 1));
}

// The shop snaps with a zero-length move when the row is already close to an item.
struct Snapper : eng::Component {
    // Stays -1 if the completion never runs, which cannot match a frame count.
    int completedInFrame = -1;
    bool started = false;
    void Update() {
        // Update comes round each frame; without this guard it would start a new move every time.
        if (started) return;
        started = true;
        Tween::MoveToAxis(GetGameObject(), 0, -2.15f).Duration(0).OnComplete([this] {
            completedInFrame = static_cast<int>(eng::Time::FrameCount());
        });
    }
};

TEST_F(TweenTest, ZeroDurationLandsInTheFrameItStarts) {
    auto* snapper = obj->AddComponent<Snapper>();
    Frame();
    // Equal only if a tween started in Update still gets its step in that same frame and a zero
    // duration ends on its first step.
    EXPECT_EQ(snapper->completedInFrame, static_cast<int>(eng::Time::FrameCount()));
    EXPECT_FLOAT_EQ(obj->GetTransform().Position().x, -2.15f);
}

// Starts, stops and destroys at random on a few objects: each object's count, and which
// tweens still update, follow the replace rule.
TEST_F(TweenTest, RandomStartsStopsAndDestroysFollowTheReplaceRule) {
    constexpr int kObjects = 6;
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(world.CreateObject("t" + std::to_string(i)));
    // The tween of each kind expected to run on each object (0: none), and the frame each
    // tween last updated in.
    std::vector<std::array<int, 3>> running(kObjects, {0, 0, 0});
    // The dummy entry at index 0 makes the real ids start at 1, which leaves 0 free to mean no
    // tween.
    std::vector<int> updatedIn(1, -1);
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> op(0, 9), which(0, kObjects - 1), kind(0, 2);
    for (int frame = 0; frame < 400; ++frame) {
        std::vector<int> doomed;
        for (int k = 0; k < 4; ++k) {
            const int o = which(rng), what = op(rng);
            eng::GameObject* target = objects[static_cast<size_t>(o)];
            // A destroyed object keeps its place in the list until the frame is over, so it can be
            // drawn again before then and must not get new tweens.
            if (target->IsDestroyPending()) continue;
            if (what == 0) {
                Tween::Stop(target);
                running[static_cast<size_t>(o)] = {0, 0, 0};
            } else if (what == 1) {
                eng::Destroy(target);  // its tweens go with it; a new object takes its place
                running[static_cast<size_t>(o)] = {0, 0, 0};
                doomed.push_back(o);
            } else {
                const int id = static_cast<int>(updatedIn.size());
                updatedIn.push_back(-1);
                // The id is copied because it is local to this pass; the frame is taken by
                // reference so that each call records the frame it runs in, not the one the tween
                // was made in.
                auto mark = [&updatedIn, id, &frame](float) {
                    updatedIn[static_cast<size_t>(id)] = frame;
                };
                const int kd = kind(rng);
                // A hundred seconds is 6000 frames against the 400 run here, so no tween ends by
                // itself and the model needs no rule for completion.
                if (kd == 0) Tween::MoveTo(target, Vec3(1, 2, 3)).Duration(100).OnUpdate(mark);
                if (kd == 1) Tween::ScaleTo(target, Vec3(2)).Duration(100).OnUpdate(mark);
                if (kd == 2) Tween::Value(target, 0, 1, mark).Duration(100);
                // Overwriting the old id is the replace rule: the former tween of that kind is
                // from now on expected to be silent.
                running[static_cast<size_t>(o)][static_cast<size_t>(kd)] = id;
            }
            // Checked after each operation and before the frame runs, so stops and replacements
            // have to show in the count at once.
            for (int i = 0; i < kObjects; ++i) {
                int expected = 0;
                for (int id : running[static_cast<size_t>(i)])
                    expected += id != 0;
                if (!objects[static_cast<size_t>(i)]->IsDestroyPending()) {
                    ASSERT_EQ(Tween::Count(objects[static_cast<size_t>(i)]), expected);
                }
            }
        }
        Frame();
        for (size_t id = 1; id < updatedIn.size(); ++id) {
            bool live = false;
            for (const auto& kinds : running)
                for (int r : kinds)
                    live = live || r == static_cast<int>(id);
            // Works both ways: a running tween must have updated in this frame, including one
            // started just before it, and a stopped or replaced one must not.
            ASSERT_EQ(updatedIn[id] == frame, live) << "tween " << id << " in frame " << frame;
        }
        // Replaced only after the frame, once the destroy has been carried out. An object is
        // listed here at most once, since a pending one is skipped above.
        for (int o : doomed)
            objects[static_cast<size_t>(o)] = world.CreateObject("again");
    }
}

struct StartThenDestroy : eng::Component {
    void LateUpdate() {
        Tween::MoveTo(GetGameObject(), Vec3(1, 0, 0));
        eng::Destroy(GetGameObject());
    }
};

// A tween started after the tween phase on an object destroyed that frame is still listed
// when a new object takes the old one's handle slot; it is none of the new object's.
TEST_F(TweenTest, AnObjectInADestroyedOnesHandleSlotHasNoneOfItsTweens) {
    eng::GameObject* doomed = world.CreateObject("doomed");
    doomed->AddComponent<StartThenDestroy>();
    // Read before the frame, because the object is gone after it.
    const uint32_t slot = doomed->HandleIndex();
    Frame();
    eng::GameObject* again = world.CreateObject("again");
    // A precondition of the test: in a different slot the count below would be zero without
    // proving anything.
    ASSERT_EQ(again->HandleIndex(), slot) << "the freed slot is the next one handed out";
    EXPECT_EQ(Tween::Count(again), 0);
    // Same kind as the leftover tween, so the replace rule must also tell the two owners apart.
    Tween::MoveTo(again, Vec3(2, 0, 0)).Duration(0.5f);
    EXPECT_EQ(Tween::Count(again), 1);
    Frame(31);
    EXPECT_EQ(again->GetTransform().Position(), Vec3(2, 0, 0));
}

// The tweens' array over seeded frames of starts and stops made from outside the phase and by
// the tweens' own callbacks: in each phase the tweens step in the order they were made, every
// tween running when the phase began steps unless the callback of one made before it stopped or
// replaced it, none made by a callback steps before the next phase, and counts hold throughout.
TEST_F(TweenTest, StepsComeInTheOrderMadeWhateverTheCallbacksStartOrStop) {
    constexpr int kObjects = 8;
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(world.CreateObject("t" + std::to_string(i)));
    // Ended tweens stay in the plan with live set to false, so the highest id is always the last
    // one made.
    struct Planned {
        int object, kind;
        bool live;
    };
    std::map<int, Planned> plan;  // every tween by id; ids go up in the order made
    std::map<int, int> endedBy;   // in this phase: tween -> the tween whose callback ended it
    std::vector<int> stepped;     // this phase's steps, in order
    int current = -1;             // the tween whose callback runs, -1 outside the phase
    int frame = 0;
    // Marks tweens as ended in the model only; each caller makes the matching Tween call itself.
    // The ending tween is recorded only while a callback runs.
    auto end = [&](int object, int kind) {  // kind -1: every kind
        for (auto& [id, p] : plan)
            if (p.live && p.object == object && (kind < 0 || p.kind == kind)) {
                p.live = false;
                if (current >= 0) endedBy[id] = current;
            }
    };
    // A std::function because the step callback made inside calls start again, which a plain
    // lambda could not do by name.
    std::function<void(int, int)> start = [&](int object, int kind) {
        end(object, kind);
        const int id = plan.empty() ? 0 : plan.rbegin()->first + 1;
        plan[id] = {object, kind, true};
        auto onStep = [&, id](float) {
            stepped.push_back(id);
            current = id;
            // What this callback does in this frame: start, stop or nothing.
            const uint32_t h =
                (static_cast<uint32_t>(frame) * 7919u + static_cast<uint32_t>(id)) * 2654435761u;
            // The choice comes from a hash of frame and id, not from the generator, so it does not
            // depend on the order in which tweens step.
            const int o = static_cast<int>((h >> 8) % kObjects);
            // The top four bits modulo 8 give 0 for two of their 16 values, so about one step in
            // eight starts a tween and one in eight stops an object's. The new tween may replace
            // the very one whose callback this is.
            if ((h >> 28) % 8 == 0) start(o, static_cast<int>((h >> 16) % 3));
            if ((h >> 28) % 8 == 1) {
                Tween::Stop(objects[static_cast<size_t>(o)]);
                end(o, -1);
            }
            current = -1;
        };
        eng::GameObject* target = objects[static_cast<size_t>(object)];
        // A thousand seconds outlasts the 300 frames, so tweens end only by a stop or a
        // replacement.
        if (kind == 0) Tween::MoveTo(target, Vec3(1, 2, 3)).Duration(1000).OnUpdate(onStep);
        if (kind == 1) Tween::ScaleTo(target, Vec3(2)).Duration(1000).OnUpdate(onStep);
        if (kind == 2) Tween::Value(target, 0, 1, onStep).Duration(1000);
    };
    std::mt19937 rng(21);
    size_t steps = 0, cut = 0;
    for (frame = 0; frame < 300; ++frame) {
        for (int k = static_cast<int>(rng() % 5); k > 0; --k) {
            const int o = static_cast<int>(rng() % kObjects);
            if (rng() % 6 == 0) {
                Tween::Stop(objects[static_cast<size_t>(o)]);
                end(o, -1);
            } else {
                start(o, static_cast<int>(rng() % 3));
            }
        }
        // Taken before the frame, so tweens made by callbacks during it are missing from the
        // expected steps and would fail the comparison if they stepped early.
        std::vector<int> due;  // running as the phase begins
        for (const auto& [id, p] : plan)
            if (p.live) due.push_back(id);
        stepped.clear();
        endedBy.clear();
        Frame();
        std::vector<int> expected;
        for (int id : due) {
            const auto by = endedBy.find(id);
            // Tween 7 ended by tween 5 loses its step, because 5 ran first. Ended by 9, or by its
            // own callback, it had already stepped, hence >= and not >.
            if (by == endedBy.end() || by->second >= id) expected.push_back(id);
        }
        ASSERT_EQ(stepped, expected) << "frame " << frame;
        steps += stepped.size();
        cut += due.size() - expected.size();
        // Counts after the phase take in the tweens its callbacks made, although those have not
        // stepped yet.
        for (int o = 0; o < kObjects; ++o) {
            int live = 0;
            for (const auto& [id, p] : plan)
                live += p.live && p.object == o;
            ASSERT_EQ(Tween::Count(objects[static_cast<size_t>(o)]), live) << "frame " << frame;
        }
    }
    // Guards against an empty success: the comparisons would also hold if hardly any tween ran or
    // none was cut short.
    EXPECT_GT(steps, 1000u);
    EXPECT_GT(cut, 20u) << "callbacks cut tweens short before their turn";
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    // Relies on the curves being numbered without gaps from 0 to InOutBounce; a curve added after
    // that one would not be covered.
    for (int i = 0; i <= static_cast<int>(EaseType::InOutBounce); ++i) {
        const auto type = static_cast<EaseType>(i);
        EXPECT_NEAR(eng::Ease(type, 0), 0, 1e-5f) << i;
        EXPECT_NEAR(eng::Ease(type, 1), 1, 1e-5f) << i;
    }
    EXPECT_NEAR(eng::Ease(EaseType::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(eng::Ease(EaseType::InQuad, 0.5f), 0.5f);
    EXPECT_GT(eng::Ease(EaseType::OutBack, 0.8f), 1.0f) << "back overshoots";
}

TEST(Ease, NamesParseAsTheGameWritesThem) {
    // Family and direction may come in either order, spaced or in camel case, with or without the
    // ease prefix. A family that has directions needs one, so "sine" alone gives no value, while
    // "linear" stands by itself.
    const std::pair<const char*, std::optional<EaseType>> cases[] = {
        {"linear", EaseType::Linear},
        {"Linear", EaseType::Linear},
        {"sine ease-out", EaseType::OutSine},
        {"sine ease-in", EaseType::InSine},
        {"sine ease-in-out", EaseType::InOutSine},
        {"quadratic ease-in", EaseType::InQuad},
        {"exponential ease-out", EaseType::OutExpo},
        {"easeOutExpo", EaseType::OutExpo},
        {"easeInOutSine", EaseType::InOutSine},
        {"OutBack", EaseType::OutBack},
        {"ease-in-out cubic", EaseType::InOutCubic},
        {"easeInQuart", EaseType::InQuart},
        {"sine", std::nullopt},
        {"wobbly", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(eng::EaseFromName(name), expected) << name;
}

}  // namespace
