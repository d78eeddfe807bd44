/*
 * Exercises the physics system with small hand-placed scenes and larger seeded random ones,
 * checking contacts, filters, body motion and collider shapes. Listener components turn trigger
 * callbacks into text lines in one shared log, and a test steps the world, takes the log and
 * compares it line by line, so the order of delivery is checked along with the content. The random
 * tests have no hand-written answers: they run a fast path and a plain one over the same input and
 * demand equal results. The log is global, so it must be emptied between steps and between runs,
 * or old lines leak into the next comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"

namespace {

using eng::Vec3;
using Log = std::vector<std::string>;

// Shared by the listeners of whichever world is running, including a second world made inside a
// test. Lines stay until a test takes them or the log is cleared.
Log g_log;

// Gives the name of the object, not of the component, so two listeners on one object produce the
// same text. Tests that must tell such listeners apart give them a tag instead.
std::string NameOf(const eng::Component& c) {
    return c.GetGameObject()->Name();
}

// Writes every trigger callback as "self.kind:other"; an optional reaction runs on enter.
struct Probe : eng::Component {
    // May be empty, in which case the enter is only logged. It runs after the line is written, so
    // the log shows the callback ahead of anything the reaction causes.
    std::function<void(Probe&, eng::Collider&)> onEnter;
    void OnTriggerEnter(eng::Collider& other) {
        Note("enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(eng::Collider& other) { Note("stay", other); }
    void OnTriggerExit(eng::Collider& other) { Note("exit", other); }
    void OnTriggerEnter2D(eng::Collider2D& other) { Note("enter2D", other); }
    void Note(const char* kind, const eng::Component& other) {
        g_log.push_back(NameOf(*this) + "." + kind + ":" + NameOf(other));
    }
};

class Physics : public testing::Test {
  protected:
    // The log outlives the fixture, so lines left by an earlier test have to go before this one
    // starts.
    void SetUp() override { g_log.clear(); }

    eng::World world;
    // Refers to a system owned by the world, so it must stay declared after it: members are
    // initialised in declaration order.
    eng::PhysicsWorld& physics = world.System<eng::PhysicsWorld>();

    // Runs the physics step directly, without a frame around it. Work that lands at the end of a
    // frame, such as destroys and scene loads, does not happen here; tests that need it call Frame
    // on the world.
    void Step() { physics.FixedStep(eng::Time::kFixedDeltaTime); }
    // Moves the lines out and leaves the log empty, so an expectation sees only what was called
    // since the previous Take. Calling it without using the result drops callbacks a test does not
    // care about.
    Log Take() { return std::exchange(g_log, {}); }

    // With the default radius of 0.5, two balls touch while their centres are less than 1 apart:
    // 0.9 is a contact and 1.01 is not. Most scenes below are laid out by that rule. The order in
    // which balls are made matters too, because callbacks are delivered in registration order.
    eng::GameObject* Ball(const std::string& name, const Vec3& at, float radius = 0.5f) {
        eng::GameObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<eng::SphereCollider>()->radius = radius;
        o->AddComponent<Probe>();
        return o;
    }
};

// ---- contacts over time -----------------------------------------------------------------------

TEST_F(Physics, EnterThenStayFromTheNextStepThenExitOnSeparation) {
    Ball("a", {0, 0, 0});
    eng::GameObject* b = Ball("b", {0.9f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"a.enter:b", "b.enter:a"}));
    Step();
    EXPECT_EQ(Take(), (Log{"a.stay:b", "b.stay:a"}));
    // The radii add up to 1, so a distance of 1.01 only just parts the two. The exit comes in the
    // step that finds them apart, and the step after it is silent.
    b->GetTransform().SetPosition({1.01f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"a.exit:b", "b.exit:a"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Physics, FramesRunOneContactStepPerFixedStep) {
    Ball("a", {0, 0, 0});
    Ball("b", {0.5f, 0, 0});
    // Sixty frames of 1/60 s make one second, which holds 50 fixed steps of 0.02 s. The first
    // gives the enter and the other 49 give a stay each, so contacts follow the fixed step and not
    // the frame rate.
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60.0f);
    const Log log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.enter:b"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.stay:b"), 49);
    EXPECT_EQ(log.front(), "a.enter:b");
}

TEST_F(Physics, ExitReachesTheSideThatStaysWhenTheOtherLeaves) {
    struct Case {
        const char* how;
        std::function<void(eng::World&, eng::GameObject*)> leave;
        // Also tells the test body which kind of case it has: when empty, the object was destroyed
        // and its pointer must not be used again.
        std::function<void(eng::GameObject*)> comeBack;  // nullptr: gone for good
    };
    const Case cases[] = {
        {"deactivate", [](eng::World&, eng::GameObject* o) { o->SetActive(false); },
         [](eng::GameObject* o) { o->SetActive(true); }},
        {"disable collider",
         [](eng::World&, eng::GameObject* o) {
             o->GetComponent<eng::Collider>()->SetEnabled(false);
         },
         [](eng::GameObject* o) { o->GetComponent<eng::Collider>()->SetEnabled(true); }},
        // Destruction lands at the end of the frame, which is when the partner hears it.
        {"destroy",
         [](eng::World& w, eng::GameObject* o) {
             w.Destroy(o);
             w.Frame(0);
         },
         nullptr},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        eng::GameObject* a = Ball("a", {x, 0, 0});
        eng::GameObject* b = Ball("b", {x + 0.5f, 0, 0});
        // Moves the next case 10 units along, well out of reach of the balls this one leaves
        // behind.
        x += 10;
        Step();
        Step();
        Take();
        c.leave(world, b);
        // Switching off is noticed by the next step, so those cases need one before the exit
        // appears. The destroy case has already run a frame, and its exit arrived at the end of
        // it.
        if (c.comeBack) Step();
        EXPECT_EQ(Take(), (Log{"a.exit:b"})) << "the side that left hears nothing";
        Step();
        EXPECT_TRUE(Take().empty());
        if (c.comeBack) {
            c.comeBack(b);
            Step();
            EXPECT_EQ(Take(), (Log{"a.enter:b", "b.enter:a"}));
            b->SetActive(false);
        }
        // Ends the case: with its balls switched off, one more step brings out any last exits and
        // Take discards them. The next case uses the same names, so a leftover line would be
        // mistaken for its own.
        a->SetActive(false);
        Step();
        Take();
    }
}

TEST_F(Physics, CallbackThatSwitchesOffItsOtherSideEndsThatSidesContactsForTheStep) {
    const std::pair<const char*, std::function<void(eng::Collider&)>> ways[] = {
        {"deactivate", [](eng::Collider& c) { c.GetGameObject()->SetActive(false); }},
        {"disable collider", [](eng::Collider& c) { c.SetEnabled(false); }},
    };
    float x = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        // Registration order is delivery order: guard, target, bystander, leaver.
        eng::GameObject* guard = Ball("guard", {x - 5, 0, 0});
        eng::GameObject* target = Ball("target", {x, 0, 0});
        eng::GameObject* bystander = Ball("bystander", {x + 5, 0, 0});
        eng::GameObject* leaver = Ball("leaver", {x + 0.9f, 0, 0});
        Step();
        EXPECT_EQ(Take(), (Log{"target.enter:leaver", "leaver.enter:target"}));

        // In one step the guard and the bystander arrive and the leaver leaves.
        guard->GetComponent<Probe>()->onEnter = [&way](Probe&, eng::Collider& other) {
            way.second(other);
        };
        // The guard ends 0.9 left of the target and the bystander 0.9 above it, so both touch the
        // target. They are about 1.27 from each other (the root of 0.81 + 0.81), so no contact
        // between those two confuses the log.
        guard->GetTransform().SetPosition({x - 0.9f, 0, 0});
        bystander->GetTransform().SetPosition({x, 0.9f, 0});
        leaver->GetTransform().SetPosition({x + 5, 0, 0});
        Step();
        EXPECT_EQ(Take(), (Log{"guard.enter:target"}))
            << "the target hears nothing, the bystander's contact never begins, and the "
               "leaver's exit waits for the next step";
        Step();
        // The target is off by now and hears nothing, while both partners are told that it is
        // gone. The leaver's exit, held back in the previous step, comes now.
        EXPECT_EQ(Take(), (Log{"guard.exit:target", "leaver.exit:target"}));

        for (eng::GameObject* o : {guard, target, bystander, leaver})
            o->SetActive(false);
        Step();
        Take();
        // One scene reaches from x - 5 to x + 5, so a shift of 20 keeps the two apart.
        x += 20;
    }
}

TEST_F(Physics, BulletThatSwitchesItselfOffStillLetsTheEnemyHearTheHit) {
    eng::GameObject* bullet = Ball("bullet", {0, 0, 0});
    Ball("enemy", {0.9f, 0, 0});
    // Touches the bullet but not the enemy, which is 1.8 away. The bullet is off before this
    // contact's turn, so it never begins and neither side logs it.
    Ball("second", {-0.9f, 0, 0});
    bullet->GetComponent<Probe>()->onEnter = [](Probe& self, eng::Collider&) {
        self.GetGameObject()->SetActive(false);
    };
    Step();
    EXPECT_EQ(Take(), (Log{"bullet.enter:enemy", "enemy.enter:bullet"}));
    // Only the enemy gets an exit: the bullet is inactive and hears nothing, and the second ball
    // never had an enter to close.
    Step();
    EXPECT_EQ(Take(), (Log{"enemy.exit:bullet"}));
}

// A listener that writes its tag; one object may carry several.
struct Tagged : eng::Component {
    // Listeners on one object share its name, so the log needs this to tell them apart.
    std::string tag;
    std::function<void(Tagged&)> onEnter;
    void OnTriggerEnter(eng::Collider&) {
        g_log.push_back(tag + ".enter");
        if (onEnter) onEnter(*this);
    }
    void OnTriggerStay(eng::Collider&) { g_log.push_back(tag + ".stay"); }
};
// Has no callbacks. Placed between the listeners below, it makes sure that delivery passes over
// components that do not listen without losing the order.
struct Silent : eng::Component {};

// The callbacks reach an object's listeners in component order, live ones only, including one
// a callback adds to that very object (it hears the same contact, after the others) and one
// added between steps; past the listeners an object keeps track of, every one is still called.
TEST_F(Physics, CallbacksReachEveryLiveListenerInComponentOrder) {
    eng::GameObject* crowd = world.CreateObject("crowd");
    crowd->AddComponent<eng::SphereCollider>();
    // Puts a silent component ahead of the new listener, so no two listeners are neighbours in the
    // component list. Returns the listener so that a test can give it a reaction or switch it off.
    auto listener = [&](const std::string& tag) {
        crowd->AddComponent<Silent>();
        Tagged* t = crowd->AddComponent<Tagged>();
        t->tag = tag;
        return t;
    };
    Tagged* first = listener("1");
    Tagged* second = listener("2");
    Ball("other", {0.5f, 0, 0});
    // Adds a component to the object whose listeners are being called at that moment. The new one
    // must still hear this contact, after 1 and 2 and before the other side's turn.
    first->onEnter = [&](Tagged&) { listener("3"); };
    Step();
    EXPECT_EQ(Take(), (Log{"1.enter", "2.enter", "3.enter", "other.enter:crowd"}));
    // Without this reset the lambda would stay attached; the steps that follow should change the
    // list of listeners only from outside the callbacks.
    first->onEnter = nullptr;
    second->SetEnabled(false);
    listener("4");
    Step();
    EXPECT_EQ(Take(), (Log{"1.stay", "3.stay", "4.stay", "other.stay:crowd"}));
    second->SetEnabled(true);
    // Brings the object to nine listeners, with the second one on again, so that delivery to a
    // long list is tested as well as to a short one.
    for (int i = 5; i <= 9; ++i)
        listener(std::to_string(i));
    Step();
    EXPECT_EQ(Take(), (Log{"1.stay", "2.stay", "3.stay", "4.stay", "5.stay", "6.stay", "7.stay",
                           "8.stay", "9.stay", "other.stay:crowd"}));
}

TEST_F(Physics, ColliderSwitchedOnDuringCallbacksJoinsAtTheNextStep) {
    eng::GameObject* a = Ball("a", {0, 0, 0});
    Ball("b", {0.9f, 0, 0});
    // Sits about 0.54 from both a and b (the root of 0.2025 + 0.09), so it touches both as soon as
    // it takes part. It stays out of the step that switches it on and enters in the following one.
    eng::GameObject* late = Ball("late", {0.45f, 0.3f, 0});
    late->SetActive(false);
    a->GetComponent<Probe>()->onEnter = [late](Probe&, eng::Collider&) { late->SetActive(true); };
    Step();
    EXPECT_EQ(Take(), (Log{"a.enter:b", "b.enter:a"}));
    Step();
    EXPECT_EQ(Take(), (Log{"a.stay:b", "b.stay:a", "a.enter:late", "late.enter:a", "b.enter:late",
                           "late.enter:b"}));
}

TEST_F(Physics, SceneReloadAndWorldEndCloseContactsSilently) {
    world.RegisterScene("Field", [this](eng::World&) { Ball("zombie", {0.5f, 0, 0}); });
    // Loads at once, so the zombie exists before the keeper and comes first in the log. After the
    // reload the new zombie is the younger of the two, and the expected order turns round.
    world.LoadSceneNow("Field");
    eng::GameObject* keeper = Ball("keeper", {0, 0, 0});
    world.DontDestroyOnLoad(keeper);
    Step();
    EXPECT_EQ(Take(), (Log{"zombie.enter:keeper", "keeper.enter:zombie"}));
    world.LoadScene("Field");
    world.Frame(0);  // the reload lands at the end of this frame
    EXPECT_TRUE(Take().empty()) << "no exit for what the reload swept away";
    Step();
    EXPECT_EQ(Take(), (Log{"keeper.enter:zombie", "zombie.enter:keeper"}));

    // Two kept objects stay in touch through a reload: the contacts that end are only those of
    // destroyed colliders.
    eng::GameObject* partner = Ball("partner", {-0.6f, 0, 0});
    // At -0.6 the partner touches the keeper but not the zombie, which is 1.1 away at 0.5. The
    // reload therefore ends one contact and must leave the other running: the kept pair logs a
    // stay afterwards, not a new enter.
    world.DontDestroyOnLoad(partner);
    Step();
    Take();
    world.LoadScene("Field");
    world.Frame(0);
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(), (Log{"keeper.stay:partner", "partner.stay:keeper", "keeper.enter:zombie",
                           "zombie.enter:keeper"}));

    {
        // Both objects stay where they were made, at the same place, so they are in contact when
        // the world goes out of scope. The enters are taken before that, and a line found
        // afterwards could only come from the world's end.
        eng::World other;
        for (const char* name : {"p", "q"})
            other.CreateObject(name)
                ->AddComponent<eng::SphereCollider>()
                ->GetGameObject()
                ->AddComponent<Probe>();
        other.System<eng::PhysicsWorld>().FixedStep(0.02f);
        Take();
    }
    EXPECT_TRUE(Take().empty()) << "a world's end calls no exits";
}

// ---- filters ------------------------------------------------------------------------------------

std::set<std::pair<std::string, std::string>> Names(
    const std::vector<std::pair<eng::Collider*, eng::Collider*>>& contacts) {
    std::set<std::pair<std::string, std::string>> out;
    // Puts the smaller name first, so a pair compares equal whichever collider the step lists
    // first. minmax returns references to the two temporary strings; they live until the insert
    // has finished, so its result must not be kept for a later statement.
    for (const auto& [a, b] : contacts)
        out.insert(std::minmax(NameOf(*a), NameOf(*b)));
    return out;
}

TEST_F(Physics, LayerMatrixDecidesWhichLayersTouch) {
    constexpr int kBullets = 8;
    physics.SetLayerCollision(kBullets, kBullets, false);
    EXPECT_FALSE(physics.LayerCollides(kBullets, kBullets));
    EXPECT_TRUE(physics.LayerCollides(kBullets, 0));
    // Set as (0, 9) and read back as (9, 0), which only works if both directions change together.
    physics.SetLayerCollision(0, 9, false);
    EXPECT_FALSE(physics.LayerCollides(9, 0)) << "the matrix is symmetric";

    Ball("shot1", {0, 0, 0})->SetLayer(kBullets);
    Ball("shot2", {0.1f, 0, 0})->SetLayer(kBullets);
    Ball("enemy", {0.2f, 0, 0});
    Ball("rock", {0.3f, 0, 0})->SetLayer(9);
    Step();
    using P = std::pair<std::string, std::string>;
    // The four balls lie within 0.3 of each other, so all six pairs overlap. The matrix removes
    // shot1 with shot2 and enemy with rock, which leaves these four.
    EXPECT_EQ(Names(physics.Contacts()),
              (std::set<P>{
                  {"enemy", "shot1"}, {"enemy", "shot2"}, {"rock", "shot1"}, {"rock", "shot2"}}));

    // The call below is meant to log an error, so the echo is off just for that line. The message
    // is still recorded, which is what the last check looks for.
    eng::SetLogEcho(false);
    physics.SetLayerCollision(40, 0, false);
    eng::SetLogEcho(true);
    EXPECT_TRUE(eng::LogContains("SetLayerCollision: layers are 0..31"));
}

TEST_F(Physics, CollidersOfOneObjectOrOneBodyNeverTouchEachOther) {
    // Three groups, 10 units apart: two colliders on one object, two on children of an object with
    // a body, and two on children of an object without one. Only the last pair counts as separate
    // things, because no body joins them.
    eng::GameObject* solo = world.CreateObject("solo");
    solo->AddComponent<eng::SphereCollider>();
    solo->AddComponent<eng::BoxCollider>();

    eng::GameObject* body = world.CreateObject("body");
    body->GetTransform().SetPosition({10, 0, 0});
    body->AddComponent<eng::Rigidbody>();
    body->CreateChild("hull")->AddComponent<eng::SphereCollider>();
    body->CreateChild("sensor")->AddComponent<eng::SphereCollider>();

    eng::GameObject* plain = world.CreateObject("plain");
    plain->GetTransform().SetPosition({20, 0, 0});
    plain->CreateChild("left")->AddComponent<eng::SphereCollider>();
    plain->CreateChild("right")->AddComponent<eng::SphereCollider>();
    Step();
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(Names(physics.Contacts()), (std::set<P>{{"left", "right"}}));
    EXPECT_EQ(body->Find("hull")->GetComponent<eng::Collider>()->AttachedRigidbody(),
              body->GetComponent<eng::Rigidbody>());
}

TEST_F(Physics, TwoDimensionalCollidersTouchOnlyEachOtherOnTheGroundPlane) {
    auto flat = [&](const std::string& name, const Vec3& at) {
        eng::GameObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<Probe>();
        return o;
    };
    // Height does not count in the 2D world; x and z do.
    flat("sword", {0, 0, 0})->AddComponent<eng::CircleCollider2D>()->radius = 0.5f;
    // The box covers x from 0.3 to 1.3 and the circle reaches 0.5, so they touch although 10 units
    // of height lie between them. The far box starts at z = 0.7, out of reach of both. The ball
    // shares the sword's place, but it belongs to the 3D world and no contact is made.
    flat("zombie", {0.8f, 10, 0})->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
    flat("far", {0, 0, 1.2f})->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
    Ball("ball", {0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"sword.enter2D:zombie", "zombie.enter2D:sword"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "2D contacts are heard only as they begin";
    EXPECT_EQ(physics.Contacts2D().size(), 1u);
    EXPECT_TRUE(physics.Contacts().empty());
}

TEST_F(Physics, OverlapSphereFindsCollidersByShapeAndLayer) {
    Ball("near", {1, 0, 0});
    Ball("hidden", {0, 1, 0})->SetLayer(3);
    Ball("far", {3, 0, 0});
    // The mask has one bit per layer, and this one lets through everything but layer 3. The near
    // ball is hit because its distance of 1 is less than 0.6 + 0.5; the hidden one is just as
    // close and is dropped by its layer alone.
    const auto hits = physics.OverlapSphere({0, 0, 0}, 0.6f, ~(1u << 3));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(NameOf(*hits[0]), "near");
}

// ---- bodies -------------------------------------------------------------------------------------

TEST_F(Physics, RigidBodyMovesByItsVelocityWithDrag) {
    eng::GameObject* cruiser = world.CreateObject("cruiser");
    cruiser->AddComponent<eng::Rigidbody>()->velocity = {1, 0, 2};
    for (int i = 0; i < 60; ++i)
        world.Frame(1.0f / 60.0f);  // one second: 50 fixed steps
    const Vec3 p = cruiser->GetTransform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f) << "no gravity unless asked";
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);

    eng::GameObject* parent = world.CreateObject("parent");
    parent->GetTransform().SetPosition({5, 0, 0});
    // The scale is here to show that velocity is in world units: a parent scaled by 2 must not
    // double the distance its child travels.
    parent->GetTransform().SetLocalScale({2, 2, 2});
    eng::GameObject* casing = parent->CreateChild("casing");
    auto* body = casing->AddComponent<eng::Rigidbody>();
    body->velocity = {10, 0, 0};
    body->drag = 1;
    float v = 10;
    float x = 5;
    // Repeats the step's arithmetic: drag divides the velocity by 1 + drag * dt, and the position
    // then moves by the new velocity. The first pass gives 10 / 1.02 = 9.804 and x = 5.196.
    for (int i = 0; i < 10; ++i) {
        Step();
        v /= 1 + 0.02f;
        x += v * 0.02f;
    }
    EXPECT_NEAR(body->velocity.x, v, 1e-4f);
    EXPECT_NEAR(casing->GetTransform().Position().x, x, 1e-4f);
    EXPECT_EQ(casing->Parent(), parent);

    body->useGravity = true;
    Step();
    // Gravity is added before drag is applied, so one step gives -0.1962 / 1.02, about -0.1924.
    EXPECT_NEAR(body->velocity.y, -9.81f * 0.02f / 1.02f, 1e-5f);

    const Vec3 before = casing->GetTransform().Position();
    // The body still has its velocity, so a step that moved it would show. Kinematic is cleared
    // again before the body is disabled, so that each state has to hold the object still on its
    // own.
    body->isKinematic = true;
    Step();
    body->isKinematic = false;
    body->SetEnabled(false);
    Step();
    EXPECT_EQ(casing->GetTransform().Position(), before) << "kinematic and disabled bodies stay";
}

// ---- collider shapes
// -------------------------------------------------------------------------------

TEST_F(Physics, CollidersScaleAndTurnWithTheirObject) {
    eng::GameObject* o = world.CreateObject("o");
    eng::Transform& t = o->GetTransform();
    t.SetPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 90, 0});  // local +x turns to world -z
    t.SetLocalScale({2, -1, 3});

    auto* box = o->AddComponent<eng::BoxCollider>();
    box->center = {1, 0, 0};
    box->size = {1, 1, 1};
    // The centre offset of 1 is scaled to 2 and turned to world -z, which puts the box at x = 1, z
    // = 1. The scaled half sizes are 1, 0.5 and 1.5; the quarter turn swaps x and z, giving 1.5
    // along x and 1 along z. The mirrored y scale still gives a height of 1.
    const eng::Aabb bounds = box->WorldBounds();
    EXPECT_NEAR(bounds.min.x, 1 - 1.5f, 1e-5f);
    EXPECT_NEAR(bounds.max.x, 1 + 1.5f, 1e-5f);
    EXPECT_NEAR(bounds.min.z, 3 - 2 - 1, 1e-5f);
    EXPECT_NEAR(bounds.max.z, 3 - 2 + 1, 1e-5f);
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 1, 1e-5f);

    auto* sphere = o->AddComponent<eng::SphereCollider>();
    sphere->radius = 0.5f;
    EXPECT_NEAR(sphere->WorldShape().radius, 1.5f, 1e-5f) << "largest axis scale";

    auto* capsule = o->AddComponent<eng::CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 2;
    capsule->direction = 1;
    // Direction 1 runs along y, whose scale has size 1, so half the height stays 1. The radius
    // takes the larger of the x and z scales: 0.25 * 3 = 0.75. That leaves 0.25 for the straight
    // part on either side of the centre.
    const eng::Shape cap = capsule->WorldShape();
    EXPECT_NEAR(cap.radius, 0.75f, 1e-5f) << "the larger of the other axes' scales";
    EXPECT_NEAR(cap.half.x, 1 - 0.75f, 1e-5f) << "half the height less the cap";
}

// A collider kind of the game's own: the step asks it through WorldShape.
struct OddCollider : eng::Collider {
    // The offset is along world x and the radius is fixed, so turn and scale are ignored. Handling
    // this collider like one of the engine's spheres would give a different shape.
    eng::Shape WorldShape() const override {
        return eng::MakeSphere(GetTransform().Position() + Vec3(0.5f, 0, 0), 0.3f);
    }
};

// Stricter than comparing floats: 0 and -0 differ here, and a NaN equals an identical NaN. Callers
// compare one field at a time, so padding between the fields of a shape plays no part.
bool SameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// The step builds shapes per kind without the virtual call; on random turns, scales (mirrored
// too), parents, directions and sizes it gives exactly the bits of WorldShape and Bounds.
TEST(PhysicsShapes, GatheredShapesEqualWorldShapesBitForBit) {
    eng::World world;
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<eng::GameObject*> objects;
    std::vector<eng::Collider*> colliders;
    for (int i = 0; i < 600; ++i) {
        // Every fourth object hangs under a random earlier one, so chains of turned and scaled
        // parents arise. The first has nothing to hang under and stays a root.
        eng::GameObject* parent =
            !objects.empty() && i % 4 == 0 ? objects[rng() % objects.size()] : nullptr;
        eng::GameObject* o = world.CreateObject("o", parent);
        // Runs up to 39, past the 32 layers of the matrix, to cover the masking checked at the
        // end: a layer of 39 must be gathered as 39 & 31 = 7.
        o->SetLayer(static_cast<int>(rng() % 40));
        eng::Transform& t = o->GetTransform();
        t.SetPosition({uni(-50, 50), uni(-5, 5), uni(-50, 50)});
        t.SetLocalEulerAngles({uni(0, 360), uni(0, 360), uni(0, 360)});
        t.SetLocalScale({uni(0.1f, 3) * (i % 5 == 0 ? -1.0f : 1.0f), uni(0.1f, 3),
                         uni(0.1f, 3) * (i % 9 == 0 ? -1.0f : 1.0f)});
        switch (rng() % 4) {
            case 0: {
                auto* c = o->AddComponent<eng::SphereCollider>();
                c->center = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
                // The ranges go below zero on purpose, here and for the box and capsule sizes, and
                // the capsule's direction runs from -1 to 3. Both paths must treat such values
                // alike, down to the last bit.
                c->radius = uni(-1, 2);
                colliders.push_back(c);
                break;
            }
            case 1: {
                auto* c = o->AddComponent<eng::BoxCollider>();
                c->center = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
                c->size = {uni(-1, 3), uni(0, 3), uni(0, 3)};
                colliders.push_back(c);
                break;
            }
            case 2: {
                auto* c = o->AddComponent<eng::CapsuleCollider>();
                c->center = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
                c->radius = uni(-1, 1);
                c->height = uni(-1, 4);
                c->direction = static_cast<int>(rng() % 5) - 1;
                colliders.push_back(c);
                break;
            }
            default:
                colliders.push_back(o->AddComponent<OddCollider>());
        }
        objects.push_back(o);
    }
    // The arrays are filled through bare pointers, so each must already have room for one element
    // per collider. Element i of each belongs to collider i.
    std::vector<eng::Shape> shapes(colliders.size());
    std::vector<eng::Aabb> bounds(colliders.size());
    std::vector<uint8_t> layers(colliders.size());
    std::vector<eng::ColliderEntry<eng::Collider>> entries;
    for (eng::Collider* c : colliders)
        entries.push_back(eng::ColliderEntry<eng::Collider>::Of(c));
    eng::GatherShapes(entries.data(), entries.size(), shapes.data(), bounds.data(), layers.data());
    for (size_t i = 0; i < colliders.size(); ++i) {
        SCOPED_TRACE(i);
        const eng::Shape s = colliders[i]->WorldShape();
        const eng::Shape& g = shapes[i];
        EXPECT_EQ(g.kind, s.kind);
        EXPECT_TRUE(SameBits(&g.center, &s.center, sizeof(Vec3)));
        EXPECT_TRUE(SameBits(&g.axis, &s.axis, sizeof(s.axis)));
        EXPECT_TRUE(SameBits(&g.half, &s.half, sizeof(Vec3)));
        EXPECT_TRUE(SameBits(&g.radius, &s.radius, sizeof(float)));
        const eng::Aabb b = eng::Bounds(s);
        EXPECT_TRUE(SameBits(&bounds[i].min, &b.min, sizeof(Vec3)));
        EXPECT_TRUE(SameBits(&bounds[i].max, &b.max, sizeof(Vec3)));
        EXPECT_EQ(layers[i], colliders[i]->GetGameObject()->Layer() & 31);
    }
}

// ---- contacts against all pairs ----------------------------------------------------------

// Random scenes of every collider kind, sizes, turns, mirrored and parented objects and a few
// large volumes: the grid finds exactly the contacts that testing every pair finds.
TEST(PhysicsBroadPhase, ContactsMatchAllPairsOnRandomScenes) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        eng::World world;
        auto& physics = world.System<eng::PhysicsWorld>();
        std::mt19937 rng(seed);
        auto uni = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        std::vector<eng::GameObject*> objects;
        for (int i = 0; i < 400; ++i) {
            eng::GameObject* parent =
                !objects.empty() && i % 5 == 0 ? objects[rng() % objects.size()] : nullptr;
            eng::GameObject* o = world.CreateObject("o", parent);
            eng::Transform& t = o->GetTransform();
            t.SetPosition({uni(-15, 15), uni(-3, 3), uni(-15, 15)});
            t.SetLocalEulerAngles({uni(0, 360), uni(0, 360), uni(0, 360)});
            t.SetLocalScale(
                {uni(0.5f, 1.5f) * (i % 7 == 0 ? -1.0f : 1.0f), uni(0.5f, 1.5f), uni(0.5f, 1.5f)});
            // The first three objects are 15 to 25 across in a scene 30 wide, while the rest stay
            // at 1.5 or below. A search by cells has to find pairs of very different sizes.
            const float size = i < 3 ? uni(15, 25) : uni(0.2f, 1.5f);
            switch (rng() % 3) {
                case 0:
                    o->AddComponent<eng::SphereCollider>()->radius = size * 0.5f;
                    break;
                case 1:
                    o->AddComponent<eng::BoxCollider>()->size = {size, uni(0.2f, 1.5f), size};
                    break;
                default: {
                    auto* c = o->AddComponent<eng::CapsuleCollider>();
                    c->radius = size * 0.25f;
                    c->height = size * 1.5f;
                    c->direction = static_cast<int>(rng() % 3);
                }
            }
            objects.push_back(o);
        }
        physics.FixedStep(0.02f);
        // A set drops the order in which contacts were found but keeps the order within a pair, so
        // both searches must also agree on which collider comes first.
        std::set<std::pair<eng::Collider*, eng::Collider*>> gridPairs;
        for (const auto& p : physics.Contacts())
            gridPairs.insert(p);
        // Steps the same world again. Nothing in it moves and nothing listens, so only the way
        // pairs are searched differs between the two results.
        physics.SetAllPairsSearch(true);
        physics.FixedStep(0.02f);
        std::set<std::pair<eng::Collider*, eng::Collider*>> allPairs;
        for (const auto& p : physics.Contacts())
            allPairs.insert(p);
        EXPECT_EQ(gridPairs, allPairs);
        // Two empty sets would be equal too; this makes sure the scene really was crowded.
        EXPECT_GT(allPairs.size(), 100u);
    }
}

}  // namespace

// ---- the kept collider array against the plain path ------------------------------------------

// Logs every trigger callback with the step it came in; on some enters (chosen by the names,
// so both runs choose alike) it switches the other side's collider or its own object off.
struct Witness : eng::Component {
    // Points at the step counter in PlayCrowd, which is declared outside the world's scope and so
    // outlives this component. Must be set before the first callback.
    int* step = nullptr;
    void OnTriggerEnter(eng::Collider& other) {
        Note("enter", other);
        // The listener's own name comes first, so the two sides of a contact hash different
        // strings and choose separately. The hash is stable within one run of the program, which
        // is all the comparison needs. A multiple of 143 does both switches.
        const size_t h = std::hash<std::string>{}(NameOf(*this) + NameOf(other));
        if (h % 11 == 0) other.SetEnabled(false);
        if (h % 13 == 0) GetGameObject()->SetActive(false);
    }
    void OnTriggerStay(eng::Collider& other) { Note("stay", other); }
    void OnTriggerExit(eng::Collider& other) { Note("exit", other); }
    void Note(const char* kind, const eng::Component& other) {
        g_log.push_back(std::to_string(*step) + " " + NameOf(*this) + "." + kind + ":" +
                        NameOf(other));
    }
};

// One seeded crowd on the game's layer rules (enemies' flat capsules on a layer that ignores
// itself, bullets with bodies on another, survivors' bodies with a detection sphere under one
// body, coins, a few boxes), played for 150 frames of moves, turns, scales, size and layer
// changes, colliders and objects switched off and on, and destroys. Returns the callbacks.
Log PlayCrowd(unsigned seed, bool general) {
    g_log.clear();
    int step = 0;
    {
        eng::World world;
        auto& physics = world.System<eng::PhysicsWorld>();
        // One flag sets both: true asks for the plain gather and the all-pairs search, false for
        // the kept array and the grid. The rest of the function does not look at it, so both runs
        // are given the same play.
        physics.SetGeneralGather(general);
        physics.SetAllPairsSearch(general);
        physics.SetLayerCollision(9, 9, false);
        physics.SetLayerCollision(10, 10, false);
        std::mt19937 rng(seed);
        auto uni = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        std::vector<eng::GameObject*> objects;  // every object with a collider, destroyed or not
        std::vector<eng::Collider*> colliders;
        std::vector<bool> gone;
        // Keeps three lists in step: index i means the same object, collider and gone flag in
        // each. A survivor adds two entries, so the 160 roots give 192.
        auto add = [&](eng::GameObject* o, eng::Collider* c) {
            o->AddComponent<Witness>()->step = &step;
            objects.push_back(o);
            colliders.push_back(c);
            gone.push_back(false);
        };
        for (int i = 0; i < 160; ++i) {
            const std::string name = "o" + std::to_string(i);
            eng::GameObject* root = world.CreateObject(name);
            root->GetTransform().SetPosition({uni(-8, 8), 0, uni(-8, 8)});
            switch (i % 5) {
                case 0:
                case 1: {  // an enemy: its flat visual carries the capsule
                    eng::GameObject* visual = world.CreateObject(name + "v", root);
                    visual->SetLayer(9);
                    // The quarter turn about x brings the capsule's long z axis upright, so on the
                    // ground it acts like a circle. The local y offset of its centre becomes a
                    // shift along the ground.
                    visual->GetTransform().SetLocalEulerAngles({90, 0, 0});
                    auto* c = visual->AddComponent<eng::CapsuleCollider>();
                    c->radius = uni(0.2f, 0.6f);
                    c->height = 8;
                    c->direction = 2;
                    c->center = {0, uni(0, 1), 0};
                    add(visual, c);
                    break;
                }
                case 2: {  // a bullet
                    root->SetLayer(10);
                    auto* c = root->AddComponent<eng::SphereCollider>();
                    c->radius = 0.1f;
                    auto* body = root->AddComponent<eng::Rigidbody>();
                    body->velocity = {uni(-20, 20), 0, uni(-20, 20)};
                    add(root, c);
                    break;
                }
                case 3: {  // a survivor: body and detection under one kinematic body
                    root->AddComponent<eng::Rigidbody>()->isKinematic = true;
                    auto* c = root->AddComponent<eng::SphereCollider>();
                    c->radius = 0.5f;
                    add(root, c);
                    eng::GameObject* detection = world.CreateObject(name + "d", root);
                    auto* d = detection->AddComponent<eng::SphereCollider>();
                    d->radius = 2.5f;
                    add(detection, d);
                    break;
                }
                default: {  // a coin or a box
                    eng::Collider* c = nullptr;
                    // Only i = 4, 9, 14 and so on arrive here, so even and odd take turns: 4 is a
                    // sphere and 9 a box.
                    if (i % 2 == 0) {
                        c = root->AddComponent<eng::SphereCollider>();
                    } else {
                        auto* b = root->AddComponent<eng::BoxCollider>();
                        b->size = {uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)};
                        c = b;
                    }
                    add(root, c);
                }
            }
        }
        for (step = 0; step < 150; ++step) {
            for (int k = 0; k < 24; ++k) {
                const size_t i = rng() % objects.size();
                // A destroyed object's pointers stay in the lists and must not be followed. The
                // index is drawn before this check, and no draw depends on what a callback did, so
                // both runs make the same sequence of choices even if their contacts differ.
                if (gone[i]) continue;
                eng::GameObject* o = objects[i];
                eng::Transform& t = o->GetTransform();
                switch (rng() % 10) {
                    case 0:
                    case 1:
                        t.SetPosition(t.Position() + Vec3(uni(-1, 1), 0, uni(-1, 1)));
                        break;
                    case 2:
                        t.SetLocalEulerAngles({uni(0, 360), uni(0, 360), uni(0, 360)});
                        break;
                    case 3:
                        t.SetLocalScale({uni(0.5f, 1.5f) * (rng() % 4 == 0 ? -1.0f : 1.0f),
                                         uni(0.5f, 1.5f), uni(0.5f, 1.5f)});
                        break;
                    case 4:
                        colliders[i]->SetEnabled(!colliders[i]->Enabled());
                        break;
                    case 5:
                        o->SetActive(!o->ActiveSelf());
                        break;
                    case 6:
                        // Goes round 9, 0, 10 and back to 9, so an object meets both layers that
                        // ignore themselves as well as the default one.
                        o->SetLayer(o->Layer() == 9 ? 0 : (o->Layer() == 0 ? 10 : 9));
                        break;
                    case 7:
                        // Capsules and boxes give null here and are left as they are.
                        if (auto* s = dynamic_cast<eng::SphereCollider*>(colliders[i]))
                            s->radius = uni(0.1f, 2);
                        break;
                    case 8:
                        // Only leaves of the tree, so no listed object goes with a parent.
                        if (rng() % 4 == 0 && o->Children().empty()) {
                            world.Destroy(o);
                            // Set at once although the destroy lands at the end of the frame, so
                            // no later move in this step touches the object.
                            gone[i] = true;
                        }
                        break;
                    default:
                        break;
                }
            }
            // The frame lasts exactly one fixed step, which ties the step numbers in the log to
            // the rounds of this loop.
            world.Frame(eng::Time::kFixedDeltaTime);
        }
    }
    // Taken after the world has closed, so lines written while it shut down would be part of the
    // comparison as well.
    return std::exchange(g_log, {});
}

// The step reads shapes, layers and placements from the array it keeps; the plain path asks
// every collider and object at every step and tests every pair. The callbacks, their order and
// the steps they come in must be the same.
TEST(PhysicsArray, CallbacksMatchThePlainPathOnSeededCrowds) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Log kept = PlayCrowd(seed, false);
        const Log plain = PlayCrowd(seed, true);
        EXPECT_EQ(kept, plain);
        // Equal logs prove little if they are nearly empty, so each kind of callback must appear
        // more than 50 times.
        for (const char* kind : {".enter:", ".stay:", ".exit:"})
            EXPECT_GT(std::count_if(
                          kept.begin(), kept.end(),
                          [&](const std::string& s) { return s.find(kind) != std::string::npos; }),
                      50)
                << kind;
    }
}
