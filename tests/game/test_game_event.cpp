// Game-wide notifications: handlers belong to their owners and never outlive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/core/action.h"
#include "game/core/game_event.h"

namespace {

std::vector<std::string> g_heard;

// Subscribes on creation and unsubscribes on destruction, as the enemies do.
struct Listener : eng::Component {
    std::string id;
    bool forgetToUnsubscribe = false;
    explicit Listener(std::string name) : id(std::move(name)) {}
    void Awake() {
        SCR_GameEvent::GameOver.Add(this, [this] { g_heard.push_back(id); });
    }
    void OnDestroy() {
        if (!forgetToUnsubscribe) SCR_GameEvent::GameOver.Remove(this);
    }
};

class GameEventTest : public testing::Test {
  protected:
    void SetUp() override {
        g_heard.clear();
        SCR_GameEvent::GameOver.Clear();
    }
    void TearDown() override { SCR_GameEvent::GameOver.Clear(); }
    void EndFrame() { world.Frame(1.0f / 60); }
    Listener* Spawn(const std::string& id) {
        return world.CreateObject(id)->AddComponent<Listener>(id);
    }
    eng::World world;
};

TEST_F(GameEventTest, InactiveListenersHearAndDestroyedOnesNever) {
    Listener* a = Spawn("a");
    Listener* b = Spawn("b");
    Listener* c = Spawn("c");
    b->GetGameObject()->SetActive(false);  // pooled and switched off: still subscribed
    c->forgetToUnsubscribe = true;
    ActionExt::Raise(SCR_GameEvent::GameOver);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a", "b", "c"}));

    world.Destroy(a->GetGameObject());
    world.Destroy(c->GetGameObject());
    EndFrame();
    g_heard.clear();
    ActionExt::Raise(SCR_GameEvent::GameOver);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"b"}))
        << "a listener that forgot to unsubscribe must not be called once it is gone";
    EXPECT_EQ(SCR_GameEvent::GameOver.HandlerCount(), 1u);
}

TEST_F(GameEventTest, SceneReloadKeepsOnlyListenersThatStillExist) {
    world.RegisterScene(
        "s", [](eng::World& w) { w.CreateObject("scene")->AddComponent<Listener>("scene"); });
    world.LoadSceneNow("s");
    eng::GameObject* kept = world.CreateObject("kept");
    kept->AddComponent<Listener>("kept");
    world.DontDestroyOnLoad(kept);
    world.LoadScene("s");
    EndFrame();
    ActionExt::Raise(SCR_GameEvent::GameOver);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"kept", "scene"}));
}

TEST_F(GameEventTest, HandlersMayChangeTheListWhileItIsRaised) {
    SCR_Action<int> action;
    eng::GameObject* owner = world.CreateObject("owner");
    eng::GameObject* victim = world.CreateObject("victim");
    std::vector<int> calls;
    action.Add(owner, [&](int v) {
        calls.push_back(v);
        action.Remove(victim);                                       // not run yet: skipped
        action.Add(owner, [&](int w) { calls.push_back(w * 10); });  // first heard next time
    });
    action.Add(victim, [&](int v) { calls.push_back(-v); });
    action.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    action.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20}));
}

// Dead entries are forgotten only now and then: removing owners one by one, then adding more,
// must still call exactly the owners left, in the order they were added.
TEST_F(GameEventTest, ManyOwnersRemovedOneByOneLeaveExactlyTheRest) {
    SCR_Action<> action;
    std::vector<eng::GameObject*> owners;
    std::vector<int> calls;
    for (int i = 0; i < 100; ++i) {
        owners.push_back(world.CreateObject("o"));
        action.Add(owners.back(), [&calls, i] { calls.push_back(i); });
    }
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0) {
            expected.push_back(i);
        } else {
            action.Remove(owners[static_cast<size_t>(i)]);
        }
    }
    for (int i = 100; i < 140; ++i) {
        action.Add(world.CreateObject("late"), [&calls, i] { calls.push_back(i); });
        expected.push_back(i);
    }
    action.Invoke();
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(action.HandlerCount(), expected.size());
}

TEST_F(GameEventTest, RaiseWithoutHandlersDoesNothingAndOwnerlessHandlersLast) {
    SCR_Action<> action;
    EXPECT_FALSE(action.HasHandlers());
    ActionExt::Raise(action);
    int calls = 0;
    action.Add(nullptr, [&] { ++calls; });
    eng::GameObject* owner = world.CreateObject("owner");
    action.Add(owner, [&] { calls += 10; });
    action.Remove(owner);
    ActionExt::Raise(action);
    EXPECT_EQ(calls, 1);
    action.Remove(nullptr);
    EXPECT_FALSE(action.HasHandlers());
}

// Removal finds an owner's handlers by its handle slot: slots are reused by newcomers and the
// chains are rebuilt whenever dead entries are dropped.
TEST_F(GameEventTest, RemovingAnOwnerLeavesEveryOtherHandler) {
    SCR_Action<> action;
    std::vector<std::string> calls;
    std::vector<std::string> expected;
    std::vector<eng::GameObject*> owners;
    auto addOwner = [&](const std::string& id, bool twice) {
        owners.push_back(world.CreateObject(id));
        action.Add(owners.back(), [&calls, id] { calls.push_back(id); });
        if (twice) action.Add(owners.back(), [&calls, id] { calls.push_back(id + "+"); });
    };
    for (int i = 0; i < 40; ++i)
        addOwner(std::to_string(i), i % 2 == 0);
    world.Destroy(owners[0]);  // never removed its handlers; its slot goes to the next object
    EndFrame();
    addOwner("new", true);
    action.Remove(owners.back());
    for (int i = 1; i < 40; i += 3)
        action.Remove(owners[static_cast<size_t>(i)]);
    for (int i = 40; i < 50; ++i)  // enough new entries to drop the dead ones
        addOwner(std::to_string(i), false);
    for (int i = 2; i < 50; i += 5)  // "new" sits between "39" and "40"
        action.Remove(owners[static_cast<size_t>(i < 40 ? i : i + 1)]);
    for (int i = 1; i < 50; ++i) {
        if ((i < 40 && i % 3 == 1) || i % 5 == 2) continue;
        expected.push_back(std::to_string(i));
        if (i < 40 && i % 2 == 0) expected.push_back(std::to_string(i) + "+");
    }
    action.Invoke();
    EXPECT_EQ(calls, expected);
}

}  // namespace
