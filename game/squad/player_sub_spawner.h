#pragma once
// The squad: the survivors the player steers (`players`, leader first), the strays waiting on
// the field (`unFolloweryet`) and the dead (`died`). It makes the first survivor, spawns one
// stray at a time just off the screen, takes a stray in when a squad member touches it, hands
// the lead on when the leader dies, and switches to the game-over screen at the last death.
//
// `players` is never empty: the last survivor's death leaves it in place, and Clear keeps the
// first. A survivor stands in at most one list, except at scene load, when the first survivor
// is both the leader and a waiting stray until the menu clears the squad.
//
// The countdown to the next stray runs only while no stray waits, so the interval is time
// without a stray. There is no formation: every member gets the same velocity from the
// steering, and a stray joins at the squad's current direction, so the group moves rigidly.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "game/core/range.h"
#include "game/core/singleton.h"

class SCR_Player;
class SCR_CharacterAnimation;

class SCR_PlayerSubSpawner : public SCR_Singleton<SCR_PlayerSubSpawner> {
  public:
    // Designer data.
    const eng::Prefab* playerTemplate = nullptr;  // a survivor with its detection volume
    const eng::Prefab* skinTemplate = nullptr;    // a survivor's visual
    SCR_Range distanceSpawn;                      // beyond the screen's edge, world units
    SCR_Range intervalSpawn;                      // seconds without a stray before the next
    const eng::Prefab* findArrowTemplate = nullptr;
    const eng::Prefab* helpBoxTemplate = nullptr;

    std::vector<SCR_Player*> players;                  // the squad, leader first
    std::vector<SCR_Player*> unFolloweryet;            // strays waiting
    std::vector<SCR_Player*> died;                     // the dead, but never the last survivor
    eng::Ref<SCR_CharacterAnimation> originAnimation;  // the leader's visual at game start
    eng::Vec2 playerDirection{0};                      // the squad's steering direction
    float time = 999;                                  // countdown to the next stray

    // A run starts: the stray countdown is armed and the squad stands.
    void Play();
    // A survivor out of play at `position`, wearing the shop's skin; with an arrow and a help
    // box when `addArrow`. It waits in `unFolloweryet`.
    SCR_Player* Spawn(eng::Vec3 position, bool addArrow);
    // The stray `follower` joins at the squad's direction; `beFollow` made the contact.
    void AddFollower(SCR_Player* follower, SCR_Player* beFollow);
    // A death: the last survivor switches to the game-over screen and stays; any other moves
    // to `died`, the next in line leading when it was the leader.
    void Die(SCR_Player* dier);
    // Back to the leader alone, with the visual it had at game start.
    void Clear();

    void Awake() override;
    void Update();
};
