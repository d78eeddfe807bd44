#pragma once
// Who flies the autopilot (--pilot): the expert, who sees the whole field at once and turns the
// moment a better heading shows, or the novice, a new player's hand. The novice plays the same
// game with the same choice of heading (autopilot_steering.h); only the drags it feeds the
// controller differ, by the handicaps below. Designers balance the first levels by the novice
// and the later ones by the expert.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot_steering.h"
#include "engine/random/random.h"

namespace autopilot {

enum class Pilot { Expert, Novice };

// "expert" or "novice"; nullopt for any other name.
std::optional<Pilot> PilotByName(std::string_view name);
const char* PilotName(Pilot pilot);

// What a new player lacks next to the expert.
struct Handicaps {
    double noticeDelay = 0.3;   // seconds a new enemy is on the field before it is seen
    float aimError = 20.0f;     // degrees: every drag is off by an even draw within this either way
    double redrawEvery = 0.25;  // seconds between two looks at the field (and two drags)
    bool ignoresCoins = true;
    // A stray is gone for only when it lies ahead, within this many units of the squad's path.
    float strayLane = 3.0f;
};

// The novice's handicaps in one sentence, for the balance report.
std::string DescribeHandicaps(const Handicaps& handicaps);

// The enemies a pilot has seen, each with the time it was first on the field.
class ThreatMemory {
  public:
    // Fed every frame with the ids of the enemies on the field. An id not seen before is
    // remembered from `now`; an id that is gone is forgotten, so a pooled enemy placed again
    // later is a new threat.
    void Watch(std::vector<uint64_t> ids, double now);
    // Whether the enemy has been on the field for at least `delay` seconds by `now`; an enemy
    // never watched has not been seen at all.
    bool Noticed(uint64_t id, double now, double delay) const;

  private:
    std::vector<std::pair<uint64_t, double>> firstSeen_;  // sorted by id
};

// Takes out of `field` what the novice does not look for: the coins, and every stray that is
// not on the squad's way (a squad that stands has no way yet).
void Overlook(Field& field, const Handicaps& handicaps);

// The aim error of one drag in degrees, drawn evenly in [-aimError, aimError].
float AimError(eng::Random::Generator& generator, const Handicaps& handicaps);

// `direction` turned counter-clockwise (seen from above) by `degrees`.
eng::Vec2 TurnedBy(eng::Vec2 direction, float degrees);

}  // namespace autopilot
