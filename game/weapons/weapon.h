#pragma once
// A hand weapon: a range, the survivor who carries it, an in-use switch, and turning towards a
// ground angle.
//
// The weapon hangs under its owner, lying flat, and its angle is its local rotation about its
// own z axis in the owner's frame: while the owner faces right (scale x > 0) the local angle is
// the ground angle (degrees, 0 along +x, 90 up the screen); while it faces left the ground
// angle is 180 - local. Turning past straight up or down makes the owner face the other way.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class SCR_Weapon : public eng::Component {
  public:
    float damge = 1;        // kept for the designer; a bullet always does 1 damage
    float rangeAttack = 0;  // target search radius around the leader, world units
    eng::Ref<eng::GameObject> owner;
    bool isUsing = false;  // a gun aims and fires only while set

    virtual void Use() { isUsing = true; }
    virtual void UnUse() { isUsing = false; }
    // One frame of turning towards the ground angle `target` at `speedRotation` degrees per
    // second, faster when pointing up or down the screen (1.7x) than sideways (0.7x).
    virtual void UpdateAngle(float target, float speedRotation);

    // The owner's facing: -1 when its scale x is negative, else 1 (1 without an owner).
    float OwnerFacing() const;
};
