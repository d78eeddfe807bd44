#pragma once
// The autopilot's steering choice, as a pure function of what lies on the field, so that it can
// be tested without a scene. Ground plane: x to the screen's right, y of a Vec2 is world z (up
// the screen); distances in world units, speeds in units per second.
//
// The squad never stops: it walks at full speed in the last direction the finger gave. So the
// choice is a heading, picked among evenly spread candidates by looking a little ahead: every
// squad member walks the heading, every zombie walks at the leader, and the heading is scored
// for the zombies it stays clear of, the bomb zombies it never arms, the zombies it keeps within
// the guns' reach (the guns aim and fire by themselves), and the stray and coins it passes.
#include <vector>

#include "engine/core/math.h"

namespace autopilot {

enum class ThreatKind { Zombie, Bomb, Dog, Duck };

struct Threat {
    eng::Vec2 position{0};
    float speed = 0;  // towards the leader
    ThreatKind kind = ThreatKind::Zombie;
    bool armed = false;  // a bomb zombie whose fuse burns
};

struct Field {
    std::vector<eng::Vec2> squad;  // members in play, leader first; empty: nothing to steer
    std::vector<Threat> threats;
    std::vector<eng::Vec2> strays;  // survivors waiting to be picked up
    std::vector<eng::Vec2> coins;
    eng::Vec2 heading{0};  // the squad's current direction (unit or zero)
};

struct SteeringTuning {
    int candidates = 32;       // headings tried, evenly spread
    float squadSpeed = 10;     // every member's walking speed
    float horizon = 0.9f;      // seconds looked ahead
    float step = 0.05f;        // seconds between two looks
    float gunRange = 7.5f;     // the guns fire within this distance
    float contact = 2.6f;      // closer than this to a zombie is a risk
    float fastContact = 4.0f;  // the same for dogs and ducks, which can rush
    float bombArm = 11.0f;     // the leader stays this far from a bomb zombie
    float bombBlast = 8.0f;    // and every member this far from an armed one
    float engageBest = 5.5f;   // the distance at which zombies fall best to the guns
    float keepBonus = 0.3f;    // preference for the current heading, against jitter
};

// The score of walking `heading` (a unit vector): higher is better.
float ScoreHeading(const Field& field, eng::Vec2 heading, const SteeringTuning& tuning = {});
// The best of the candidate headings (unit length); the current heading when there is no squad.
eng::Vec2 ChooseHeading(const Field& field, const SteeringTuning& tuning = {});

}  // namespace autopilot
