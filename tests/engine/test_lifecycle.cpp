#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/time.h"

namespace {

std::vector<std::string> g_events;

struct Recorder : eng::Component {
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() { g_events.push_back(id + ".Awake"); }
    void OnEnable() { g_events.push_back(id + ".OnEnable"); }
    void OnDisable() { g_events.push_back(id + ".OnDisable"); }
    void Start() { g_events.push_back(id + ".Start"); }
    void Update() { g_events.push_back(id + ".Update"); }
    void LateUpdate() { g_events.push_back(id + ".LateUpdate"); }
    void OnDestroy() { g_events.push_back(id + ".OnDestroy"); }
};

// A component with no steps at all: the frame loop must never visit it.
struct Inert : eng::Component {};

// A small family for look-ups by type: an interface that is not a component, a base, two
// leaves.
struct Speaker {
    virtual ~Speaker() = default;
    virtual std::string Say() const = 0;
};
struct Base : eng::Component {};
struct Leaf : Base, Speaker {
    std::string Say() const override { return "leaf"; }
};
struct OtherLeaf : Base {};
struct Plain : eng::Component {};

class Lifecycle : public testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
    eng::World world;
    void Frame() { world.Frame(1.0f / 60.0f); }
};

TEST_F(Lifecycle, InstantiateRunsCreationAndActivationInsideTheCall) {
    eng::Prefab prefab{"thing", [](eng::GameObject& root) {
                           root.AddComponent<Recorder>("root");
                           root.CreateChild("child")->AddComponent<Recorder>("child");
                           EXPECT_TRUE(g_events.empty()) << "no step runs while a template builds";
                       }};
    eng::GameObject* o = world.Instantiate(prefab);
    EXPECT_EQ(g_events, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                                  "child.OnEnable"}));
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_EQ(o->Name(), "thing");

    g_events.clear();
    Frame();
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"root.Start", "child.Start", "root.Update", "child.Update",
                                        "root.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveTemplateWakesOnlyWhenSwitchedOn) {
    eng::Prefab prefab{"off", [](eng::GameObject& root) {
                           root.AddComponent<Recorder>();
                           root.SetActive(false);
                       }};
    eng::GameObject* o = world.Instantiate(prefab);
    Frame();
    EXPECT_TRUE(g_events.empty());
    o->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(g_events.back(), "r.OnEnable");
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r.Awake"), 1);
}

// Spawns a Recorder during its own Update: the newcomer joins LateUpdate of the same frame,
// after its Start, and never this frame's Update.
struct Spawner : eng::Component {
    bool done = false;
    void Update() {
        if (done) return;
        done = true;
        GetGameObject()->GetWorld().CreateObject("late")->AddComponent<Recorder>("late");
    }
};

TEST_F(Lifecycle, ComponentActivatedDuringAFrameJoinsTheNextPhase) {
    world.CreateObject("spawner")->AddComponent<Spawner>();
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start",
                                                  "late.LateUpdate"}));
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNone) {
    eng::GameObject* o = world.CreateObject("doomed");
    o->AddComponent<Recorder>();
    eng::GameObject* child = o->CreateChild("kid");
    child->AddComponent<Recorder>("kid");
    eng::Ref<eng::GameObject> ref(o);
    eng::Ref<Recorder> childRef(child->GetComponent<Recorder>());
    Frame();
    g_events.clear();

    world.Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(g_events.empty());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(childRef == nullptr);
    // This frame's steps ran, then OnDisable and OnDestroy, parent before child.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Update", "kid.Update", "r.LateUpdate",
                                                  "kid.LateUpdate", "r.OnDisable", "kid.OnDisable",
                                                  "r.OnDestroy", "kid.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// A kept copy of a list is still the list while every entry is the Ref it copied, in the same
// order; an object made in a freed slot is not the one that was there.
TEST_F(Lifecycle, SameRefsTellsAListFromItsCopyByTheObjectsTheRefsWereTakenFrom) {
    using List = std::vector<eng::Ref<eng::GameObject>>;
    eng::GameObject* a = world.CreateObject("a");
    eng::GameObject* b = world.CreateObject("b");
    const List copy = {a, b, nullptr};
    EXPECT_TRUE(eng::SameRefs(copy, List{a, b, nullptr}));
    EXPECT_FALSE(eng::SameRefs(copy, List{b, a, nullptr}));
    EXPECT_FALSE(eng::SameRefs(copy, List{a, b}));
    EXPECT_TRUE(eng::SameRefs(List{}, List{}));
    world.Destroy(b);
    Frame();
    eng::GameObject* c = world.CreateObject("c");
    EXPECT_FALSE(eng::SameRefs(copy, List{a, c, nullptr}));
    EXPECT_TRUE(eng::SameRefs(copy, List(copy))) << "b's Ref reads none and is still b's";
}

// Roots leave in O(1) and leave a hole behind; no reader may ever see the hole or a changed order.
TEST_F(Lifecycle, RootListKeepsCreationOrderAsRootsLeaveAndReturn) {
    auto names = [this] {
        std::string out;
        for (const eng::GameObject* o : world.Roots())
            out += o->Name();
        return out;
    };
    eng::GameObject* a = world.CreateObject("a");
    world.CreateObject("b");
    eng::GameObject* c = world.CreateObject("c");
    world.CreateObject("d");
    eng::GameObject* e = world.CreateObject("e");
    world.Destroy(world.FindRoot("b"));
    Frame();
    c->SetParent(a);
    world.Destroy(e);  // the last root: no hole left at the end
    Frame();
    EXPECT_EQ(names(), "ad");
    EXPECT_EQ(world.FindRoot("c"), nullptr);
    c->SetParent(nullptr);
    world.CreateObject("f");
    EXPECT_EQ(names(), "adcf");
    world.Destroy(a);
    Frame();
    EXPECT_EQ(names(), "dcf");
    EXPECT_EQ(world.ObjectCount(), 3u);
}

// Moving a child to the front keeps the others' order; a root stays where it is.
TEST_F(Lifecycle, FirstSiblingMovesOnlyTheChildToTheFront) {
    eng::GameObject* parent = world.CreateObject("p");
    for (const char* name : {"a", "b", "c"})
        world.CreateObject(name)->SetParent(parent);
    auto order = [parent] {
        std::string out;
        for (const eng::GameObject* child : parent->Children())
            out += child->Name();
        return out;
    };
    parent->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    parent->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    parent->Find("b")->SetAsFirstSibling();
    EXPECT_EQ(order(), "bca");
    parent->SetAsFirstSibling();
    EXPECT_EQ(world.Roots().front(), parent);
}

// Look-ups by type remember each component type's answer: a derived component must still be
// found as its base or interface, the first match in order wins, and one type's answer never
// stands in for another's.
TEST_F(Lifecycle, ComponentLookUpFindsDerivedTypesAndInterfacesInOrder) {
    eng::GameObject* o = world.CreateObject("o");
    Plain* plain = o->AddComponent<Plain>();
    OtherLeaf* other = o->AddComponent<OtherLeaf>();
    Leaf* leaf = o->AddComponent<Leaf>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the remembered answers
        EXPECT_EQ(o->GetComponent<Plain>(), plain);
        EXPECT_EQ(o->GetComponent<Base>(), other) << "the first component that is a Base";
        EXPECT_EQ(o->GetComponent<Leaf>(), leaf);
        EXPECT_EQ(o->GetComponent<Speaker>(), leaf);
        EXPECT_EQ(o->GetComponent<const Speaker>()->Say(), "leaf");
        EXPECT_EQ(o->GetComponent<eng::Component>(), plain);
        EXPECT_EQ(o->GetComponentsInChildren<Base>().size(), 2u);
        EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(eng::ComponentCast<OtherLeaf>(leaf), nullptr);
        EXPECT_EQ(eng::ComponentCast<Base>(static_cast<const eng::Component*>(leaf)), leaf);
    }
    eng::GameObject* child = o->CreateChild("child");
    Leaf* deeper = child->AddComponent<Leaf>();
    EXPECT_EQ(child->GetComponentInParent<OtherLeaf>(), other);
    EXPECT_EQ(o->GetComponentsInChildren<Speaker>(), (std::vector<Speaker*>{leaf, deeper}));
}

TEST_F(Lifecycle, DisabledComponentsAndInactiveObjectsGetNoSteps) {
    eng::GameObject* a = world.CreateObject("a");
    auto* ra = a->AddComponent<Recorder>("a");
    eng::GameObject* b = world.CreateObject("b");
    b->AddComponent<Recorder>("b");
    for (int i = 0; i < 100; ++i)
        world.CreateObject("inert")->AddComponent<Inert>();
    EXPECT_EQ(world.StepListSize(eng::Step::Update), 2u) << "only components that do work";

    ra->SetEnabled(false);
    b->SetActive(false);
    g_events.clear();
    Frame();
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(world.StepListSize(eng::Step::Update), 0u);

    ra->SetEnabled(true);  // Start still comes before its first Update
    Frame();
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

std::vector<int> g_ticks;

struct Ticker : eng::Component {
    int id = 0;
    void Update() { g_ticks.push_back(id); }
};

// Components switched off and on at random leave holes in the step list that are closed only
// now and then; the Updates must still run in the order the components were last switched on.
TEST_F(Lifecycle, UpdatesKeepTheOrderComponentsWereSwitchedOnThroughManyHoles) {
    std::vector<Ticker*> tickers;
    std::vector<int> order;  // the expected order of the live ones
    for (int i = 0; i < 60; ++i) {
        auto* t = world.CreateObject("t")->AddComponent<Ticker>();
        t->id = i;
        tickers.push_back(t);
        order.push_back(i);
    }
    std::mt19937 rng(4);
    std::uniform_int_distribution<size_t> pick(0, tickers.size() - 1);
    for (int frame = 0; frame < 400; ++frame) {
        for (int k = frame % 13; k > 0; --k) {
            Ticker* t = tickers[pick(rng)];
            const bool on = !t->IsActiveAndEnabled();
            if (k % 2 == 0) {
                t->GetGameObject()->SetActive(on);
                t->SetEnabled(true);
            } else {
                t->GetGameObject()->SetActive(true);
                t->SetEnabled(on);
            }
            std::erase(order, t->id);
            if (on) order.push_back(t->id);
        }
        g_ticks.clear();
        Frame();
        ASSERT_EQ(g_ticks, order) << "frame " << frame;
    }
}

struct Delayed : eng::Component {
    int calls = 0;
    void Fire() { ++calls; }
};

TEST_F(Lifecycle, DelayedCallSurvivesDeactivationAndDiesWithDestruction) {
    eng::GameObject* o = world.CreateObject("timer");
    auto* d = o->AddComponent<Delayed>();
    d->Invoke(&Delayed::Fire, 0.5f);
    EXPECT_TRUE(d->IsInvoking(&Delayed::Fire));
    o->SetActive(false);
    for (int i = 0; i < 29; ++i)
        Frame();  // 29/60 s < 0.5 s
    EXPECT_EQ(d->calls, 0);
    Frame();
    EXPECT_EQ(d->calls, 1);
    EXPECT_FALSE(d->IsInvoking(&Delayed::Fire));

    eng::GameObject* o2 = world.CreateObject("timer2");
    o2->AddComponent<Delayed>()->Invoke(&Delayed::Fire, 0.1f);
    world.Destroy(o2);
    for (int i = 0; i < 30; ++i)
        Frame();  // no call on freed memory (the sanitizers watch)
    SUCCEED();
}

TEST_F(Lifecycle, DelayedCallsFollowScaledTime) {
    auto* d = world.CreateObject("timer")->AddComponent<Delayed>();
    d->Invoke(&Delayed::Fire, 0.1f);
    eng::Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(d->calls, 0);
    eng::Time::SetTimeScale(1);
    for (int i = 0; i < 7; ++i)
        Frame();
    EXPECT_EQ(d->calls, 1);
}

TEST_F(Lifecycle, SceneReloadRebuildsAndKeepsObjectsMarkedToStay) {
    int builds = 0;
    world.RegisterScene("Main", [&](eng::World& w) {
        ++builds;
        // The first object built wakes first, though the second was made by the same builder.
        w.CreateObject("flow")->AddComponent<Recorder>("flow");
        w.CreateObject("other")->AddComponent<Recorder>("other");
    });
    world.LoadSceneNow("Main");
    EXPECT_EQ(g_events, (std::vector<std::string>{"flow.Awake", "flow.OnEnable", "other.Awake",
                                                  "other.OnEnable"}));
    eng::GameObject* keeper = world.CreateObject("keeper");
    world.DontDestroyOnLoad(keeper);
    eng::Ref<eng::GameObject> flow(world.FindRoot("flow"));

    world.LoadScene("Main");
    Frame();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(flow) << "the old scene's objects are gone";
    EXPECT_NE(world.FindRoot("flow"), nullptr);
    EXPECT_EQ(world.FindRoot("keeper"), keeper);
    EXPECT_EQ(world.ObjectCount(), 3u);
}

TEST_F(Lifecycle, FixedStepsRunFiftyTimesPerSecondAndStallsAreCapped) {
    struct Counter : eng::Component {
        int fixed = 0;
        void FixedUpdate() { ++fixed; }
    };
    auto* c = world.CreateObject("c")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(c->fixed, 50);
    world.Frame(5.0f);  // a five-second stall counts as a third of a second
    EXPECT_NEAR(eng::Time::UnscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_LE(c->fixed - 50, 17);
}

}  // namespace
