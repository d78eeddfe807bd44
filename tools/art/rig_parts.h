#pragma once
// Inside the body rig: its measures and the painters of its pieces, shared by the rig's own
// files (rig.cpp puts the figure together, rig_body.cpp paints limbs and torso, rig_head.cpp
// the head). Not for the rest of the painter.
#include "tools/art/rig.h"

namespace art::rig {

inline constexpr double kThigh = 14, kShin = 13, kLegW = 9.5;
inline constexpr double kTorsoLen = 27, kTorsoW = 27;
inline constexpr double kUpperArm = 12, kForearm = 11, kArmW = 7.5, kHandR = 4.6;
inline constexpr double kHeadR = 21;
inline constexpr double kHipY = -(kThigh + kShin + 3.5);
inline constexpr Color kBlood = Hex(0xa3122a);
inline constexpr Color kFlesh = Hex(0xc8485a);

struct Joints {
    Vec hip;
    double len = kTorsoLen;
    Vec headC;
    Vec shoulderNear, elbowNear, handNear, shoulderFar, elbowFar, handFar;
    Vec hipNear, kneeNear, ankleNear, hipFar, kneeFar, ankleFar;
    double footNear = 0, footFar = 0;
};

double TorsoWidth(const Look& l);
void DrawLeg(cairo_t* cr, const Look& look, Vec hipJ, Vec knee, Vec ankle, double foot,
             double shade);
void DrawArm(cairo_t* cr, const Look& look, Vec shoulder, Vec elbow, Vec hand, double shade,
             bool thumbUp = false);
void DrawTorso(cairo_t* cr, const Look& look, const Pose& p, const Joints& j);
void DrawHead(cairo_t* cr, const Look& look, const Pose& p, const Joints& j);

}  // namespace art::rig
