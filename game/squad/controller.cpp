/*
 * Turns finger drags into a walking direction for the whole squad and keeps the camera on the
 * leader. Update measures the drag from an anchor and hands one unit direction to every squad
 * member, whose own step does the walking. LateUpdate then moves the camera by the leader's new
 * position plus the offset taken in Start. The leader is looked up afresh each time, so the camera
 * glides over to the next one after a death.
 */
#include "game/squad/controller.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_shop.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

namespace {

// Falls back to the world origin without a leader, so callers need no check of their own.
eng::Vec3 LeaderPosition() {
    const SCR_Player* leader = SCR_Player::Instance();
    return leader ? leader->GetTransform().Position() : eng::Vec3(0);
}

}  // namespace

void SCR_Controller::Start() {
    cameraOffset = GetTransform().Position() - LeaderPosition();
}

// An open shop swallows the drag. With no shop at all, or a skin that can't be picked, the state
// stays as it is and only a message is logged.
void SCR_Controller::StartGameFromMenu() {
    SCR_CharacterShop* shop = SCR_CharacterShop::instance.Get();
    if (shop && shop->IsOn) return;
    if (shop && shop->CanPickSkin())
        SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
    else
        eng::LogMessage("Have not unlocked the skin yet");
}

void SCR_Controller::Update() {
    const GameState state = SCR_Gameplay::State;
    if (state != GameState::WELCOME && state != GameState::PLAYING) return;
    const eng::Vec2 p = eng::Input::PointerPosition();
    if (eng::Input::PointerDown()) {
        // Anchor and last position start equal, so a tap without movement gives a zero direction
        // and leaves the squad's course alone.
        mouseAnchorX = mouseLastX = p.x;
        mouseAnchorY = mouseLastY = p.y;
    }
    if (!eng::Input::PointerHeld()) return;

    const float width = static_cast<float>(eng::Input::ScreenWidth());
    const float height = static_cast<float>(eng::Input::ScreenHeight());
    // Pixels are scaled to world units, so the threshold means the same drag on every screen size.
    const eng::Vec2 drag((p.x - mouseAnchorX) / width * SCR_Gameplay::SCREEN_WIDTH,
                         (p.y - mouseAnchorY) / height * SCR_Gameplay::SCREEN_HEIGHT);
    // Squares are compared to spare the root: a drag of 0.3 by 0.4 gives 0.25 and just reaches the
    // limit.
    if (glm::dot(drag, drag) >= SQR_DISTANCE) {
        // The last position still holds the previous frame's finger here, so the direction below
        // becomes the newest bit of movement.
        mouseAnchorX = mouseLastX;
        mouseAnchorY = mouseLastY;
        if (SCR_Gameplay::State == GameState::WELCOME) StartGameFromMenu();
    }

    eng::Vec2 dir((p.x - mouseAnchorX) / width * SCR_Gameplay::CANVAS_WIDTH,
                  (p.y - mouseAnchorY) / height * SCR_Gameplay::CANVAS_HEIGHT);
    // A zero vector can't be normalized (it would give NaN), so a finger resting on the anchor is
    // skipped and the old velocities stay.
    if (dir != eng::Vec2(0)) dir = glm::normalize(dir);
    // The state is read again because StartGameFromMenu may have changed it a few lines above.
    if (dir != eng::Vec2(0) && SCR_Gameplay::State == GameState::PLAYING) {
        if (SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance()) {
            squad->playerDirection = dir;
            for (SCR_Player* member : squad->players)
                if (member) member->Move(dir);
        }
    }
    // Saved last, after the anchor has had its chance to take the older value.
    mouseLastX = p.x;
    mouseLastY = p.y;
}

void SCR_Controller::LateUpdate() {
    if (!IsKeepCamera) return;
    const eng::Vec3 target = LeaderPosition() + cameraOffset;
    eng::Transform& t = GetTransform();
    if (SCR_Gameplay::State != GameState::PLAYING) {
        t.SetPosition(target);
        return;
    }
    // The glide is measured on the ground: the leader's height only orders drawing and
    // changes as it walks up or down the screen, and counted in, it would eat into the speed
    // limit so that a camera at walking speed fell ever further behind.
    const eng::Vec3 from = t.Position();
    const eng::Vec2 to(target.x - from.x, target.z - from.z);
    const float step = CAMERA_SPEED * eng::Time::DeltaTime();
    const float distance = glm::length(to);
    // The first branch lands exactly on the target and also covers a distance of zero, which the
    // division couldn't. With a step of 0.2 and a gap of 1, the camera covers a fifth of the way.
    const eng::Vec2 move = distance <= step ? to : to / distance * step;
    t.SetPosition({from.x + move.x, target.y, from.z + move.y});
}

namespace {
const eng::StaticsOwner kStatics{
    eng::StaticVar(eng::StaticKind::Play, "SCR_Controller::IsKeepCamera",
                   SCR_Controller::IsKeepCamera, "true", "the camera's keep flag; lives on"),
};
}  // namespace
