/*
 * Drives a rescue from three kinds of input: a trigger contact, the leader's distance and the
 * edges of the screen. A contact that passes the tests in OnContact ends in the spawner's
 * AddFollower, which moves the survivor between the squad's lists. The help box and the arrow poll
 * each frame, act only in PLAYING, and measure from the leader.
 */
#include "game/squad/rescue.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "game/core/gameplay.h"
#include "game/core/tavrin_help.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"

namespace {

float GroundDistance(eng::Vec3 a, eng::Vec3 b) {
    return glm::distance(TavrinHelp::Helper::ToXZ(a), TavrinHelp::Helper::ToXZ(b));
}

}  // namespace

// ---- recruiting -------------------------------------------------------------------------------

void SCR_PlayerDetectionTeamate::OnContact(eng::GameObject* other) {
    SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    SCR_Player* stray = other ? other->GetComponent<SCR_Player>() : nullptr;
    // AddFollower clears isInvisible, so when two members touch the same stray the second contact
    // stops here.
    if (!squad || !stray || !stray->isInvisible || stray->playerState == AnimationState::DIE)
        return;
    // The leader in the menu is out of play too, and must not join its own squad again.
    const auto& players = squad->players;
    if (std::find(players.begin(), players.end(), stray) != players.end()) return;
    squad->AddFollower(stray, GetGameObject()->GetComponentInParent<SCR_Player>());
}

void SCR_PlayerDetectionTeamate::OnTriggerEnter(eng::Collider& other) {
    OnContact(other.GetGameObject());
}

// ---- help box ---------------------------------------------------------------------------------

void SCR_HelpBox::Awake() {
    animator = GetGameObject()->GetComponent<eng::Animator>();
}

void SCR_HelpBox::Open() {
    // Set even without an animator, so Update stops measuring either way.
    wasOpened = true;
    if (eng::Animator* a = animator.Get()) a->SetTrigger("Open");
}

void SCR_HelpBox::Update() {
    if (SCR_Gameplay::State != GameState::PLAYING || wasOpened) return;
    const SCR_Player* leader = SCR_Player::Instance();
    if (!leader) return;
    if (GroundDistance(GetTransform().Position(), leader->GetTransform().Position()) <=
        distanceOpen)
        Open();
}

// ---- finding arrow ----------------------------------------------------------------------------

void SCR_FindingArrow::SetTarget(eng::GameObject* target) {
    target_ = target;
    GetGameObject()->SetActive(true);
    // Runs after the activation because it may switch the arrow off again when the target is
    // already inactive.
    LateUpdate();
}

void SCR_FindingArrow::LateUpdate() {
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    const eng::GameObject* target = target_.Get();
    if (!target || !target->ActiveInHierarchy()) {
        GetGameObject()->SetActive(false);
        return;
    }
    const eng::Vec3 t = target->GetTransform().Position();
    eng::GameObject* picture = sprite.Get();
    // Only the picture is hidden here; the arrow's own object stays active to keep tracking a
    // target that may leave the screen again.
    if (SCR_Gameplay::IsInScreen(t, targetMargin)) {
        if (picture) picture->SetActive(false);
        return;
    }
    if (picture) picture->SetActive(true);
    const SCR_Player* leader = SCR_Player::Instance();
    if (!leader) return;
    const eng::Vec3 p = leader->GetTransform().Position();
    const eng::Vec2 v(t.x - p.x, t.z - p.z);
    const float e = TavrinHelp::Helper::AngleFromToBy0D({0, 0}, v);
    GetTransform().SetLocalEulerAngles({90, 0, e});
    float l = 0;
    float h = 0;
    // Compares the direction with the screen's proportions to pick the edge. In the side case,
    // with the leader at the origin, Right() at 5 and iconMargin 0.8, a target at x 10, z 4 gives
    // l = 4.2 and h = 4 * 4.2 / 10 = 1.68.
    if (std::fabs(v.x) / SCR_Gameplay::SCREEN_WIDTH >
        std::fabs(v.y) / SCR_Gameplay::SCREEN_HEIGHT) {
        // The line leaves through a side edge.
        l = (t.x < p.x ? SCR_Gameplay::Left() + iconMargin : SCR_Gameplay::Right() - iconMargin) -
            p.x;
        h = v.x == 0 ? 0 : v.y * l / v.x;
    } else {
        eng::LogMessage("x < y");
        h = (t.z < p.z ? SCR_Gameplay::Bottom() + iconMargin : SCR_Gameplay::Top() - iconMargin) -
            p.z;
        // v.y is 0 here only when v.x is 0 too, with the target on the leader's spot; the test
        // avoids 0 / 0.
        l = v.y == 0 ? 0 : v.x * h / v.y;
    }
    GetTransform().SetPosition({p.x + l, 0, p.z + h});
}
