// The autopilot's heading choice for arrangements of zombies, strays and coins around a squad.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "app/autopilot_steering.h"

namespace {

using autopilot::ChooseHeading;
using autopilot::Field;
using autopilot::ScoreHeading;
using autopilot::Threat;
using autopilot::ThreatKind;

Threat Zombie(eng::Vec2 at, ThreatKind kind = ThreatKind::Zombie, float speed = 1.6f) {
    return Threat{at, speed, kind, false};
}

// How near a squad walking `heading` from the origin comes to a point that stays put.
float ClosestApproach(eng::Vec2 heading, eng::Vec2 point) {
    const float along = glm::dot(heading, point);
    return along <= 0 ? glm::length(point) : std::abs(heading.x * point.y - heading.y * point.x);
}

Field Leader(eng::Vec2 heading = {0, 1}) {
    Field field;
    field.squad = {{0, 0}};
    field.heading = heading;
    return field;
}

TEST(AutopilotSteering, HeadingIsAUnitVectorAndNoSquadKeepsTheHeading) {
    Field field = Leader();
    field.threats = {Zombie({3, 4})};
    EXPECT_NEAR(glm::length(ChooseHeading(field)), 1.0f, 1e-5f);
    field.squad.clear();
    EXPECT_EQ(ChooseHeading(field), field.heading);
}

// A zombie straight ahead: the squad turns off the collision course, whichever way it walks,
// passing well clear of it (the zombie walks at it slowly, so a miss by a little more).
TEST(AutopilotSteering, TurnsOffACollisionCourse) {
    const struct {
        eng::Vec2 heading;
        eng::Vec2 zombie;
    } cases[] = {{{0, 1}, {0, 4}}, {{1, 0}, {4, 0}}, {{0, -1}, {0.3f, -3.5f}}};
    for (const auto& c : cases) {
        Field field = Leader(c.heading);
        field.threats = {Zombie(c.zombie)};
        const eng::Vec2 chosen = ChooseHeading(field);
        EXPECT_GT(ClosestApproach(chosen, c.zombie), 3.0f) << c.zombie.x << " " << c.zombie.y;
        EXPECT_GT(ScoreHeading(field, chosen), ScoreHeading(field, c.heading));
    }
}

// Boxed in on three sides, the only way out is the open one.
TEST(AutopilotSteering, LeavesThroughTheGap) {
    Field field = Leader({1, 0});
    for (float x = -3; x <= 3; x += 1.5f)
        field.threats.push_back(Zombie({x, 2.5f}));
    for (float z = -3; z <= 2; z += 1.5f) {
        field.threats.push_back(Zombie({-2.5f, z}));
        field.threats.push_back(Zombie({2.5f, z}));
    }
    EXPECT_LT(ChooseHeading(field).y, -0.7f);
}

// The squad walks to a stray out of danger, and picks up a coin near its path.
TEST(AutopilotSteering, GoesForTheStrayAndTheCoin) {
    Field field = Leader({1, 0});
    field.strays = {{-8, 6}};
    EXPECT_GT(glm::dot(ChooseHeading(field), glm::normalize(eng::Vec2(-8, 6))), 0.9f);

    Field coin = Leader({1, 0});
    coin.coins = {{0, -5}};
    EXPECT_GT(glm::dot(ChooseHeading(coin), eng::Vec2(0, -1)), 0.9f);
}

// A stray behind a zombie is not worth the blow: the squad goes round.
TEST(AutopilotSteering, DoesNotWalkThroughAZombieForAStray) {
    Field field = Leader({0, 1});
    field.strays = {{0, 9}};
    field.threats = {Zombie({0, 3})};
    const eng::Vec2 chosen = ChooseHeading(field);
    EXPECT_LT(chosen.y, 0.95f);
    EXPECT_GT(std::abs(chosen.x), 0.3f);
}

// A bomb zombie arms when the leader comes within 10 units: the squad never walks into that
// ring, and runs from one whose fuse already burns, though neither walks at it.
TEST(AutopilotSteering, KeepsClearOfBombZombies) {
    Field field = Leader({0, 1});
    field.threats = {Zombie({0, 13}, ThreatKind::Bomb, 0)};
    EXPECT_LT(ScoreHeading(field, {0, 1}), ScoreHeading(field, {1, 0}));
    EXPECT_GT(ClosestApproach(ChooseHeading(field), {0, 13}), 10.0f);

    Field armed = Leader({0, 1});
    armed.threats = {{{0, 4}, 0, ThreatKind::Bomb, true}};
    EXPECT_LT(ChooseHeading(armed).y, -0.7f);
}

// Dogs and ducks can rush, so they are given a wider berth than a normal zombie at the same
// spot.
TEST(AutopilotSteering, GivesFastKindsAWiderBerth) {
    for (ThreatKind kind : {ThreatKind::Dog, ThreatKind::Duck}) {
        Field slow = Leader({0, 1});
        slow.threats = {Zombie({2.5f, 7})};
        Field fast = Leader({0, 1});
        fast.threats = {Zombie({2.5f, 7}, kind)};
        EXPECT_LT(ScoreHeading(fast, {0, 1}), ScoreHeading(slow, {0, 1}));
    }
}

// A follower walking into a zombie counts as much as the leader doing so: the blow lands on
// the leader either way.
TEST(AutopilotSteering, GuardsTheFollowers) {
    Field field = Leader({0, 1});
    field.squad.push_back({3, 0});
    field.threats = {Zombie({3, 4})};
    EXPECT_LT(glm::dot(ChooseHeading(field), eng::Vec2(0, 1)), 0.7f);
}

// With zombies far off, the squad closes in until they are within the guns' reach.
TEST(AutopilotSteering, ClosesInOnFarZombies) {
    Field field = Leader({1, 0});
    field.threats = {Zombie({-20, 0}), Zombie({-21, 1})};
    EXPECT_LT(ChooseHeading(field).x, -0.7f);
}

}  // namespace
