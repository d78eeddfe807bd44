#pragma once
// The welcome of a stray into the squad: the frame its survivor comes into play without being
// the leader, it plays the survivor's "stray joins" sound. The leader coming into play (a new
// run, a continue) is no join. It only watches the survivor, so the order of the squad's own
// steps stays as it is.
#include "engine/core/component.h"

class SCR_Player;

class SCR_JoinCue : public eng::Component {
  public:
    void OnEnable();
    void LateUpdate();

  private:
    SCR_Player* player_ = nullptr;
    bool wasOut_ = true;  // out of play at the last look
};
