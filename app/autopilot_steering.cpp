/*
 * Scores a walking direction by simulating a short stretch ahead, and picks the best from a ring
 * of evenly spaced directions. ChooseHeading calls ScoreHeading once per candidate; that shifts
 * the whole squad along the heading, lets each threat chase the leader through Advance, and takes
 * off what Risk returns at every look. The pull of zombies in gun range, strays and coins is added
 * after the simulation. Nothing is kept between calls.
 */
#include "app/autopilot_steering.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <numbers>

namespace autopilot {
namespace {

constexpr float kTouch = 1.3f;            // about where a zombie's blow lands
// Far above the 120 at most that kRiskWeight adds for one zombie, so avoiding a blow outweighs
// passing close to several.
constexpr float kDeathPenalty = 1000.0f;  // a blow the look-ahead sees coming
constexpr float kRiskWeight = 120.0f;
constexpr float kBombArmWeight = 60.0f;
constexpr float kBombBlastWeight = 400.0f;
constexpr float kEngageWeight = 2.0f;
constexpr float kStrayWeight = 5.0f;
constexpr float kStrayPickup = 25.0f;
constexpr float kCoinWeight = 1.0f;
constexpr float kCoinReach = 18.0f;  // coins further off are not worth a turn
constexpr float kCoinPickup = 1.2f;

float Sq(float v) {
    return v * v;
}

bool Fast(ThreatKind kind) {
    return kind == ThreatKind::Dog || kind == ThreatKind::Duck;
}

// Risk of one member at distance d from one threat, at a look `weight` (sooner looks count more:
// the further ahead, the less sure the prediction).
float Risk(const Threat& threat, float d, bool leader, const SteeringTuning& tuning) {
    if (threat.kind == ThreatKind::Bomb) {
        float risk = 0;
        // The leader's distance alone counts here, and the term ends once the fuse burns. With
        // bombArm 11, a leader 5.5 away costs 60 * 0.25 = 15.
        if (leader && !threat.armed && d < tuning.bombArm)
            risk += kBombArmWeight * Sq((tuning.bombArm - d) / tuning.bombArm);
        if (threat.armed && d < tuning.bombBlast)
            risk += kBombBlastWeight * Sq((tuning.bombBlast - d) / tuning.bombBlast);
        return risk;
    }
    const float reach = Fast(threat.kind) ? tuning.fastContact : tuning.contact;
    // Squared, so the cost starts gently at the rim: with contact 2.6, a member 1.3 away costs 120
    // * 0.25 = 30, and any closer adds the death penalty.
    float risk = d < reach ? kRiskWeight * Sq((reach - d) / reach) : 0.0f;
    if (d < kTouch) risk += kDeathPenalty;
    return risk;
}

// A zombie walks straight at the leader; a bomb zombie stands.
eng::Vec2 Advance(const Threat& threat, eng::Vec2 at, eng::Vec2 leader, float dt) {
    if (threat.kind == ThreatKind::Bomb) return at;
    const eng::Vec2 to = leader - at;
    const float len = glm::length(to);
    // On top of the leader there is no direction to take, and the division below needs a length
    // above zero.
    if (len < 1e-4f) return at;
    // Capped at len, so a quick threat stops on the leader instead of overshooting.
    return at + to / len * std::min(len, threat.speed * dt);
}

}  // namespace

float ScoreHeading(const Field& field, eng::Vec2 heading, const SteeringTuning& tuning) {
    if (field.squad.empty()) return 0;
    // The defaults give 0.9 / 0.05 = 18 looks. At least one is needed, or the closest distances
    // below would keep their huge starting value.
    const int looks = std::max(1, static_cast<int>(std::lround(tuning.horizon / tuning.step)));
    std::vector<eng::Vec2> threats;
    threats.reserve(field.threats.size());
    for (const Threat& t : field.threats)
        threats.push_back(t.position);
    std::vector<float> strayClosest(field.strays.size(), std::numeric_limits<float>::max());
    std::vector<float> coinClosest(field.coins.size(), std::numeric_limits<float>::max());

    float score = tuning.keepBonus * glm::dot(heading, field.heading);
    const eng::Vec2 velocity = heading * tuning.squadSpeed;
    eng::Vec2 leader = field.squad.front();
    for (int k = 1; k <= looks; ++k) {
        const float t = static_cast<float>(k) * tuning.step;
        // Falls from about 0.97 at the first look to 0.5 at the horizon.
        const float weight = 1.0f - 0.5f * t / tuning.horizon;
        leader = field.squad.front() + velocity * t;
        for (size_t i = 0; i < threats.size(); ++i)
            threats[i] = Advance(field.threats[i], threats[i], leader, tuning.step);
        for (size_t m = 0; m < field.squad.size(); ++m) {
            const eng::Vec2 member = field.squad[m] + velocity * t;
            for (size_t i = 0; i < threats.size(); ++i)
                score -= weight *
                         Risk(field.threats[i], glm::distance(member, threats[i]), m == 0, tuning);
            for (size_t s = 0; s < field.strays.size(); ++s)
                strayClosest[s] = std::min(strayClosest[s], glm::distance(member, field.strays[s]));
            for (size_t c = 0; c < field.coins.size(); ++c)
                coinClosest[c] = std::min(coinClosest[c], glm::distance(member, field.coins[c]));
        }
    }

    // Zombies are only killed while within the guns' reach, so stay near the best distance.
    float nearest = std::numeric_limits<float>::max();
    // The leader and the threats stand where the last look left them.
    for (size_t i = 0; i < threats.size(); ++i)
        if (field.threats[i].kind != ThreatKind::Bomb)
            nearest = std::min(nearest, glm::distance(leader, threats[i]));
    if (nearest < std::numeric_limits<float>::max())
        score -= kEngageWeight * std::abs(nearest - tuning.engageBest) / tuning.gunRange;

    const float travel = tuning.squadSpeed * tuning.horizon;
    for (size_t s = 0; s < field.strays.size(); ++s) {
        // Measured from the leader, while the closest approach is any member's. A stray 9 units
        // straight ahead, with travel 9, earns 5 for the approach and 25 for the pickup.
        const float before = glm::distance(field.squad.front(), field.strays[s]);
        score += kStrayWeight * (before - strayClosest[s]) / travel;
        if (strayClosest[s] < kCoinPickup) score += kStrayPickup;
    }
    for (size_t c = 0; c < field.coins.size(); ++c) {
        const float before = glm::distance(field.squad.front(), field.coins[c]);
        if (before > kCoinReach) continue;
        score += kCoinWeight * (before - coinClosest[c]) / travel;
        if (coinClosest[c] < kCoinPickup) score += kCoinWeight;
    }
    return score;
}

eng::Vec2 ChooseHeading(const Field& field, const SteeringTuning& tuning) {
    if (field.squad.empty() || tuning.candidates <= 0) return field.heading;
    eng::Vec2 best = field.heading;
    float bestScore = -std::numeric_limits<float>::max();
    for (int i = 0; i < tuning.candidates; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                            static_cast<float>(tuning.candidates);
        const eng::Vec2 heading(std::cos(angle), std::sin(angle));
        const float score = ScoreHeading(field, heading, tuning);
        // On a tie the earlier candidate stays, counting anticlockwise from the screen's right; 32
        // candidates lie 11.25 degrees apart.
        if (score > bestScore) {
            bestScore = score;
            best = heading;
        }
    }
    return best;
}

}  // namespace autopilot
