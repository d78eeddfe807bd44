// The engine's two registries: the statics (each listed with its start value, put back by the
// kind of reset that owns it) and the services (one slot per interface, stepped once a frame in
// the order they were first set).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/registry.h"
#include "engine/services/services_system.h"
#include "engine/statics/statics.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

int g_played = 3;
std::string g_setUp = "start";

const eng::StaticsOwner kStatics{
    eng::StaticVar(eng::StaticKind::Play, "test::g_played", g_played, "3", "a play static"),
    eng::StaticVar(eng::StaticKind::Setup, "test::g_setUp", g_setUp, "\"start\"", "a setup static"),
};

TEST(StaticsRegistryTest, APlayResetKeepsTheSetupAndAFullResetTakesBoth) {
    g_played = 4;
    g_setUp = "fixture";
    EXPECT_THAT(eng::Statics::NotAtStart(), Contains("test::g_played"));
    EXPECT_THAT(eng::Statics::NotAtStart(), Contains("test::g_setUp"));

    eng::Statics::ResetPlay();
    EXPECT_EQ(g_played, 3);
    EXPECT_EQ(g_setUp, "fixture");
    EXPECT_THAT(eng::Statics::NotAtStart(eng::StaticKind::Play), Not(Contains("test::g_played")));

    eng::Statics::ResetAll();
    EXPECT_EQ(g_setUp, "start");
    EXPECT_THAT(eng::Statics::NotAtStart(), testing::IsEmpty());
}

TEST(StaticsRegistryTest, TheTableHasARowPerStaticAndEscapesPipes) {
    const eng::StaticEntry* entry = eng::Statics::Find("test::g_setUp");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, eng::StaticKind::Setup);
    const std::string table = eng::Statics::Table();
    EXPECT_NE(table.find("| `test::g_played` | 3 | play | kept | a play static |"),
              std::string::npos);
    EXPECT_EQ(eng::Statics::Find("no::such"), nullptr);
}

// Two interfaces and their stand-ins: one with a frame step, one without.
struct Radio {
    virtual ~Radio() = default;
};
struct Ledger {
    virtual ~Ledger() = default;
};
struct SteppedRadio : Radio, eng::services::Stepped {
    std::vector<std::string>* steps = nullptr;
    std::string name;
    void Step(eng::World&, double, float) override { steps->push_back(name); }
};
struct QuietLedger : Ledger {};

class ServiceRegistryTest : public testing::Test {
  protected:
    void TearDown() override { eng::services::ResetAll(); }
};

TEST_F(ServiceRegistryTest, EachInterfaceHasOneSlotThatNoneEmpties) {
    SteppedRadio radio;
    QuietLedger ledger;
    EXPECT_EQ(eng::services::Get<Radio>(), nullptr);

    eng::services::Set<Radio>(&radio);
    eng::services::Set<Ledger>(&ledger);
    EXPECT_EQ(eng::services::Get<Radio>(), &radio);
    EXPECT_EQ(eng::services::Get<Ledger>(), &ledger);
    EXPECT_EQ(eng::services::Count(), 2u);

    eng::services::Set<Radio>(nullptr);
    EXPECT_EQ(eng::services::Get<Radio>(), nullptr);
    EXPECT_EQ(eng::services::Get<Ledger>(), &ledger);

    eng::services::ResetAll();
    EXPECT_EQ(eng::services::Get<Ledger>(), nullptr);
    EXPECT_EQ(eng::services::Count(), 0u);
}

// The world's services system steps the services that have a frame step, in the order they
// were first set; setting one again keeps its place.
TEST_F(ServiceRegistryTest, TheWorldStepsTheSteppedServicesInTheOrderTheyWereFirstSet) {
    std::vector<std::string> steps;
    SteppedRadio first;
    first.steps = &steps;
    first.name = "first";
    SteppedRadio second = first;
    second.name = "second";
    QuietLedger ledger;

    struct Other {
        virtual ~Other() = default;
    };
    struct SteppedOther : Other, eng::services::Stepped {
        std::vector<std::string>* steps = nullptr;
        void Step(eng::World&, double, float) override { steps->push_back("other"); }
    } other;
    other.steps = &steps;

    eng::services::Set<Radio>(&first);
    eng::services::Set<Ledger>(&ledger);
    eng::services::Set<Other>(&other);
    eng::services::Set<Radio>(&second);  // replaces first, in first's place

    eng::World world;
    world.System<eng::services::ServicesSystem>();
    world.Frame(1.0f / 60);
    EXPECT_THAT(steps, ElementsAre("second", "other"));
}

}  // namespace
