#pragma once
// The enemy base as the squad sees it: whether the guns may aim at it. The enemy kinds derive
// from it and answer for themselves (a standing bomb zombie is no target).
#include "engine/core/component.h"

class SCR_Enemy : public eng::Component {
  public:
    ~SCR_Enemy() override = default;
    virtual bool IsTargetable() const { return true; }
};
