// The object pool: first free copy in the order made, in use by the copy's own flag.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/pool.h"

namespace {

// Counts creation steps. It lives outside the fixture because the pool makes the components
// itself, and SetUp zeroes it so that each test counts from 0.
int g_awakes = 0;
struct Counted : eng::Component {
    void Awake() { ++g_awakes; }
};

// Its creation step takes a copy of another template, as an enemy takes its health bar.
extern const eng::Prefab kBar;
struct NeedsBar : eng::Component {
    // Runs inside the GetFreeObject call that is still making the owner, so the pool is entered a
    // second time before the first call has returned.
    void Awake() { SCR_Pool::GetFreeObject(kBar); }
};
const eng::Prefab kBar{"bar", [](eng::GameObject&) {}};

class PoolTest : public testing::Test {
  protected:
    void SetUp() override {
        // The pool's entries are static and outlast a test, so each test has to start by emptying
        // them.
        SCR_Pool::Flush();
        g_awakes = 0;
    }
    // Runs before the fixture's members are destroyed, so no entry is left holding the address of
    // the bullet template.
    void TearDown() override { SCR_Pool::Flush(); }
    eng::World world;
    const eng::Prefab bullet{"bullet", [](eng::GameObject& root) {
                                 root.AddComponent<Counted>();
                                 root.GetTransform().SetLocalPosition({1, 2, 3});
                             }};
};

TEST_F(PoolTest, ReusesTheFirstFreeCopyInTheOrderMade) {
    eng::GameObject* a = SCR_Pool::GetFreeObject(bullet);
    EXPECT_EQ(SCR_Pool::Entries().size(), 1u);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Position(), eng::Vec3(1, 2, 3));
    eng::GameObject* b = SCR_Pool::GetFreeObject(bullet);
    EXPECT_NE(a, b) << "the first copy is still in use";
    eng::GameObject* c = SCR_Pool::GetFreeObject(bullet);

    c->SetActive(false);
    a->SetActive(false);
    // c was switched off first, yet a comes back first: the order made decides, not the order of
    // release.
    EXPECT_EQ(SCR_Pool::GetFreeObject(bullet), a);
    EXPECT_EQ(SCR_Pool::GetFreeObject(bullet), c);
    EXPECT_EQ(SCR_Pool::GetObjectList(bullet).size(), 3u);
    EXPECT_EQ(g_awakes, 3) << "a reused copy is not created again";
}

TEST_F(PoolTest, ACopyOnUnderAnInactiveParentIsInUse) {
    eng::GameObject* a = SCR_Pool::GetFreeObject(bullet);
    eng::GameObject* parent = world.CreateObject("parent");
    a->SetParent(parent);
    parent->SetActive(false);
    // The copy's own flag is still on. A pool that judged by the hierarchy would take it for free
    // and hand it out while its user still holds it.
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_NE(SCR_Pool::GetFreeObject(bullet), a);
}

TEST_F(PoolTest, FlushForgetsEveryCopy) {
    eng::GameObject* a = SCR_Pool::GetFreeObject(bullet);
    a->SetActive(false);
    SCR_Pool::Flush();
    EXPECT_TRUE(SCR_Pool::Entries().empty());
    // Flushing does not destroy a, and a is switched off, so only the forgotten entry keeps it
    // from being handed out again.
    EXPECT_NE(SCR_Pool::GetFreeObject(bullet), a);
    EXPECT_EQ(SCR_Pool::GetObjectList(bullet).size(), 1u);
}

TEST_F(PoolTest, ObjectListOfANewTemplateIsAnEmptyEntry) {
    // A template without a build step will do here, since asking for the list makes no copy.
    const eng::Prefab never{"never", nullptr};
    EXPECT_TRUE(SCR_Pool::GetObjectList(never).empty());
    ASSERT_EQ(SCR_Pool::Entries().size(), 1u);
    EXPECT_EQ(SCR_Pool::Entries()[0].templateObject, &never);
}

TEST_F(PoolTest, DeactivateAllMovesCopiesToTheRootInPlace) {
    eng::GameObject* a = SCR_Pool::GetFreeObject(bullet);
    eng::GameObject* parent = world.CreateObject("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    a->SetParent(parent, false);  // now at world (11, 2, 3)
    eng::GameObject* b = SCR_Pool::GetFreeObject(bullet);
    SCR_Pool::DeactivateAllObject();
    for (eng::GameObject* copy : {a, b}) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), nullptr);
    }
    // Leaving the parent keeps the world position: (10, 0, 0) + (1, 2, 3).
    EXPECT_EQ(a->GetTransform().Position(), eng::Vec3(11, 2, 3));
}

TEST_F(PoolTest, ADestroyedCopyIsNeverHandedOut) {
    eng::GameObject* a = SCR_Pool::GetFreeObject(bullet);
    a->SetActive(false);
    world.Destroy(a);
    // The world finishes the destruction during a frame, so one has to pass before the pool is
    // asked again.
    world.Frame(1.0f / 60);
    eng::GameObject* fresh = SCR_Pool::GetFreeObject(bullet);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
    // The destroyed copy's place is dropped from the list, leaving only the fresh one.
    EXPECT_EQ(SCR_Pool::GetObjectList(bullet).size(), 1u);
    SCR_Pool::DeactivateAllObject();  // must not touch the released copy
    EXPECT_FALSE(fresh->ActiveSelf());
}

TEST_F(PoolTest, ACopySwitchedOnAndOffOutsideThePoolIsHandedOutOnce) {
    eng::GameObject* a = SCR_Pool::GetFreeObject(bullet);
    eng::GameObject* b = SCR_Pool::GetFreeObject(bullet);
    a->SetActive(false);
    a->SetActive(true);  // taken back by its user, not through the pool
    EXPECT_NE(SCR_Pool::GetFreeObject(bullet), a);
    // a and b are both in use, so the request above had to make a third copy.
    EXPECT_EQ(SCR_Pool::GetObjectList(bullet).size(), 3u) << "a copy in use is not handed out";
    b->SetActive(false);
    b->SetActive(true);
    b->SetActive(false);
    EXPECT_EQ(SCR_Pool::GetFreeObject(bullet), b);
    EXPECT_EQ(SCR_Pool::GetObjectList(bullet).size(), 3u);
    // b is in use again after the request above. Had its two switch-offs counted as two free
    // places, it would come back here a second time.
    EXPECT_NE(SCR_Pool::GetFreeObject(bullet), b) << "switched off twice, but free once";
}

TEST_F(PoolTest, CopiesAfterADestroyedOneKeepTheirOrder) {
    std::vector<eng::GameObject*> copies;
    for (int i = 0; i < 4; ++i)
        copies.push_back(SCR_Pool::GetFreeObject(bullet));
    world.Destroy(copies[1]);  // in use, destroyed in spite of the rule
    world.Frame(1.0f / 60);
    // Switched off in the reverse of the order made, so that the next request tells the two orders
    // apart.
    copies[3]->SetActive(false);
    copies[2]->SetActive(false);
    // With copies[1] gone the list reads 0, 2, 3, and copies[2] is the first free one in it.
    EXPECT_EQ(SCR_Pool::GetFreeObject(bullet), copies[2]);
    EXPECT_EQ(SCR_Pool::GetObjectList(bullet).size(), 3u) << "the destroyed copy was in front";
    copies[0]->SetActive(false);
    EXPECT_EQ(SCR_Pool::GetFreeObject(bullet), copies[0]);
    // Still free from its switch-off before the list closed up, when its index went from 3 to 2.
    EXPECT_EQ(SCR_Pool::GetFreeObject(bullet), copies[3]);
    copies[3]->SetActive(false);  // its place moved when the list closed up
    EXPECT_EQ(SCR_Pool::GetFreeObject(bullet), copies[3]);
}

TEST_F(PoolTest, CopiesOutliveAFlush) {
    eng::GameObject* a = SCR_Pool::GetFreeObject(bullet);
    SCR_Pool::Flush();
    a->SetActive(false);  // no entry to tell any more
    world.Destroy(a);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(SCR_Pool::Entries().empty());
}

TEST_F(PoolTest, ACopyMayTakeOtherTemplatesWhileItIsMade) {
    const eng::Prefab enemy{"enemy", [](eng::GameObject& root) { root.AddComponent<NeedsBar>(); }};
    // 31 others and the enemy fill a list of 32, so the bar's entry would move them all.
    std::vector<eng::Prefab> others(31, eng::Prefab{"other", nullptr});
    for (int round = 0; round < 3; ++round) {
        // Entries go by the template's address, so 31 templates of the same name make 31 entries.
        // In the first round the enemy's is the 32nd and the bar's the 33rd, added while the enemy
        // is still being made. Later rounds find all of them in place.
        for (const eng::Prefab& p : others)
            SCR_Pool::GetObjectList(p);
        EXPECT_TRUE(SCR_Pool::GetFreeObject(enemy)->ActiveSelf());
    }
    // No copy is ever switched off, so each of the three rounds makes a new enemy and a new bar.
    EXPECT_EQ(SCR_Pool::GetObjectList(enemy).size(), 3u);
    EXPECT_EQ(SCR_Pool::GetObjectList(kBar).size(), 3u);
}

TEST_F(PoolTest, ASceneReloadFlushesThePool) {
    world.System<SCR_PoolFlushOnReload>();
    world.RegisterScene("s", [](eng::World&) {});
    world.LoadSceneNow("s");
    // Taken after the first load, so only the reload below can empty the pool.
    SCR_Pool::GetFreeObject(bullet);
    world.LoadScene("s");
    // LoadScene only asks for the load; the frame carries it out.
    world.Frame(1.0f / 60);
    EXPECT_TRUE(SCR_Pool::Entries().empty());
}

}  // namespace
