/*
 * Moves the game between menu, run and result by setting the static State, calling the squad,
 * leader, spawner, car and camera zoom, and raising events for other listeners. The geometry
 * functions combine the sizes that Awake stored with the camera's position at the time of the
 * call, so they need Awake to have run first. The block at the end registers the statics, each
 * with its starting value, so that the registry can reset and check them.
 */
#include "game/core/gameplay.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/core/action.h"
#include "game/core/camera.h"
#include "game/core/game_event.h"
#include "game/core/tavrin_help.h"
#include "game/data/modules.h"
#include "game/enemies/enemy_spawner.h"
#include "game/services/ads_manager.h"
#include "game/services/facebook_manager.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_shop.h"
#include "game/world/camera_controller.h"
#include "game/world/car_decoration.h"

namespace {

// Looks up the leader and its gun again at each call and does nothing when either is none. Play
// and Continue call it after the leader's own Play, so the gun ends up on even if that step left
// it off.
void SwitchOnLeaderGun() {
    if (SCR_Player* leader = SCR_Player::Instance())
        if (eng::GameObject* gun = leader->gun.Get()) gun->SetActive(true);
}

}  // namespace

// Setting instance first lets code called by the later steps reach this flow already. The modules
// are built before the shop's Init, which can then read them. The screen is measured once here, so
// a later change of its shape or of the camera's size leaves the stored sizes as they were.
void SCR_Gameplay::Awake() {
    instance = this;
    eng::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    MeasureScreen();
    SCR_Modules::InitModules();
    if (SCR_CharacterShop* s = shop.Get()) s->Init();
}

// orthographicSize is half the visible height. With a size of 10 on a 1080 x 1920 screen the world
// is 20 high and 1080 / 1920 * 20 = 11.25 wide, and the canvas is 2048 / 20 * 11.25 = 1152 wide.
void SCR_Gameplay::MeasureScreen() {
    const SCR_Camera* camera = SCR_Camera::Main();
    // Measuring goes on without a camera: the world sizes and the canvas width become 0, while
    // CANVAS_HEIGHT is still 2048.
    if (!camera) eng::LogError("SCR_Gameplay: the scene has no camera");
    SCREEN_HEIGHT = camera ? 2 * camera->orthographicSize : 0;
    // Both counts are cast before the division, because dividing them as whole numbers would turn
    // 1080 / 1920 into 0.
    SCREEN_WIDTH = static_cast<float>(eng::Input::ScreenWidth()) /
                   static_cast<float>(eng::Input::ScreenHeight()) * SCREEN_HEIGHT;
    CANVAS_HEIGHT = CANVAS_UNITS_HIGH;
    // The same number of canvas units per world unit on both axes.
    CANVAS_WIDTH = SCREEN_HEIGHT > 0 ? CANVAS_HEIGHT / SCREEN_HEIGHT * SCREEN_WIDTH : 0;
}

void SCR_Gameplay::Start() {
    SCR_AdsManager::Init(true, true);
    SCR_FacebookManager::Init();
}

void SCR_Gameplay::Update() {
    SCR_AdsManager::Update();
}

// ---- transitions ------------------------------------------------------------------------------

void SCR_Gameplay::Menu() {
    // Set before ResetAP is raised, so its handlers already read WELCOME.
    State = GameState::WELCOME;
    ActionExt::Raise(SCR_GameEvent::ResetAP);
    if (SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance()) squad->Clear();
    // The squad's Clear may hand the lead on, so the leader is read after it.
    if (SCR_Player* leader = SCR_Player::Instance()) {
        leader->Reset();
        leader->PlayAnim(AnimationState::IDLE);
    }
    if (SCR_CarDecoration* car = carDecoration.Get()) car->Reset();
}

// Calls no Reset itself: Menu resets the leader and the car, and Continue resets the leader.
void SCR_Gameplay::Play() {
    State = GameState::PLAYING;
    ++runs;
    // Emptied before the spawner's Play, so whatever that call adds is kept. Victory does not
    // clear this list, so entries of a won run may still be in it.
    SCR_EnemySpawner::Enemies.clear();
    if (SCR_EnemySpawner* spawner = SCR_EnemySpawner::Instance()) spawner->Play();
    if (SCR_Player* leader = SCR_Player::Instance()) leader->Play();
    SwitchOnLeaderGun();
    if (SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance()) squad->Play();
    if (SCR_CarDecoration* car = carDecoration.Get()) car->Play();
    SCR_FacebookManager::StartGame();
}

void SCR_Gameplay::Victory() {
    State = GameState::VICTORY;
    ++victories;
    // The loop covers the squad's own list, so the leader celebrates through it only if the list
    // holds the leader. Entries are used unchecked and must not be null.
    if (const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance())
        for (SCR_Player* player : squad->players)
            player->PlayAnim(AnimationState::CELEB);
    if (SCR_CameraController* zoom = cameraController.Get()) zoom->ZoomIn();
    SCR_FacebookManager::EndGame();
}

void SCR_Gameplay::Defeat() {
    // The state is DEFEAT before the enemies hear GameOver.
    State = GameState::DEFEAT;
    // Counts defeats, not lost runs: Play, Defeat, Continue, Victory leaves runs, defeats,
    // continues and victories one higher each.
    ++defeats;
    ActionExt::Raise(SCR_GameEvent::GameOver);
    // Cleared after the event, so GameOver handlers can still walk the list.
    SCR_EnemySpawner::Enemies.clear();
    SCR_FacebookManager::EndGame();
}

void SCR_Gameplay::Continue() {
    // Enemies die while the state is still DEFEAT, so they drop no coin and count no kill.
    ++continues;
    ActionExt::Raise(SCR_GameEvent::GameContinue);
    if (SCR_Player* leader = SCR_Player::Instance()) {
        // The leader comes here from a defeat without passing through Menu, so it is reset before
        // it plays again.
        leader->Reset();
        leader->Play();
    }
    SwitchOnLeaderGun();
    // Set last, so leader->Play() runs here under the old state, whereas in Play() it runs under
    // PLAYING.
    State = GameState::PLAYING;
}

// ---- geometry ---------------------------------------------------------------------------------

eng::Vec3 SCR_Gameplay::CameraPosition() {
    // Gives the origin when there is no flow or no linked camera object. The position comes from
    // camObject but the sizes come from SCR_Camera::Main(), so both must stand for the same camera
    // if the extents are to match the view.
    const SCR_Gameplay* flow = instance.Get();
    const eng::GameObject* cam = flow ? flow->camObject.Get() : nullptr;
    return cam ? cam->GetTransform().Position() : eng::Vec3(0);
}

namespace {

// The visible extents around a camera position, by the same sums for every reader.
float LeftOf(eng::Vec3 camera) {
    // With the camera at x = 3 and a width of 10, the view runs from -2 here to 8 in RightOf.
    return camera.x - SCR_Gameplay::SCREEN_WIDTH * 0.5f;
}
float RightOf(eng::Vec3 camera) {
    return camera.x + SCR_Gameplay::SCREEN_WIDTH * 0.5f;
}
float TopOf(eng::Vec3 camera) {
    return camera.z + SCR_Gameplay::SCREEN_HEIGHT * 0.5f;
}
float BottomOf(eng::Vec3 camera) {
    return camera.z - SCR_Gameplay::SCREEN_HEIGHT * 0.5f;
}

}  // namespace

float SCR_Gameplay::Left() {
    return LeftOf(CameraPosition());
}

float SCR_Gameplay::Right() {
    return RightOf(CameraPosition());
}

float SCR_Gameplay::Top() {
    return TopOf(CameraPosition());
}

float SCR_Gameplay::Bottom() {
    return BottomOf(CameraPosition());
}

bool SCR_Gameplay::IsBeyondScreen(eng::Vec3 pos) {
    const eng::Vec3 c = CameraPosition();
    // A point exactly on an edge is not beyond the screen, yet IsInScreen with margin 0 rejects it
    // too, so the two tests are not opposites.
    return pos.x < LeftOf(c) || pos.x > RightOf(c) || pos.z < BottomOf(c) || pos.z > TopOf(c);
}

float SCR_Gameplay::CAM_Z() {
    return CameraPosition().z;
}

// With the camera at x = 0, a width of 10 and a margin of 1, x must lie between -4 and 4. A margin
// of half the width or height, or more, leaves no point inside.
bool SCR_Gameplay::IsInScreen(eng::Vec3 pos, float margin) {
    const eng::Vec3 c = CameraPosition();
    const float halfW = SCREEN_WIDTH * 0.5f;
    const float halfH = SCREEN_HEIGHT * 0.5f;
    return pos.x < c.x + halfW - margin && pos.x > c.x - halfW + margin &&
           pos.z < c.z + halfH - margin && pos.z > c.z - halfH + margin;
}

float SCR_Gameplay::GetRandomAngleForwardPlayer(float rateChange) const {
    // Without a leader the draw centres on 0, along +x. A leader walking at 90 with a rateChange
    // of 30 gives 60 to 120 degrees, about 1.05 to 2.09 radians.
    const SCR_Player* leader = SCR_Player::Instance();
    const float d = leader ? leader->Direction() : 0;
    const float r = eng::Random::Range(-rateChange, rateChange);
    return (d + r) * TavrinHelp::DEG_TO_RAD;
}

eng::Vec3 SCR_Gameplay::GetRandomlyPositionAroundPlayer(float margin, float angleSpawn) const {
    const float w = SCREEN_WIDTH;
    const float h = SCREEN_HEIGHT;
    const float s = std::sin(angleSpawn);
    const float k = std::cos(angleSpawn);
    const SCR_Player* leader = SCR_Player::Instance();
    const eng::Vec3 p = leader ? leader->GetTransform().Position() : eng::Vec3(0);
    // Blends from half the width to half the height as |sin| goes from 0 to 1. For a 10 by 20
    // screen and a margin of 1 that is 6 sideways, 11 straight up or down and about 9.5 at 45
    // degrees. The outer fabs keeps a large negative margin from flipping the point to the
    // opposite side.
    const float reach = std::fabs((w + (h - w) * std::fabs(s)) * 0.5f + margin);
    return {p.x + k * reach, 0, p.z + s * reach};
}

namespace {

// The game flow's statics, and the game events and the main camera it reads first.
const eng::StaticsOwner kGameplayStatics{
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::State", SCR_Gameplay::State, "WELCOME",
                   "kept through a reload until the menu sets WELCOME"),
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_Gameplay::instance", "none",
        "the newest game flow; reads none after a reload until the new one is created",
        [] { SCR_Gameplay::instance = nullptr; }, [] { return !SCR_Gameplay::instance.Get(); }),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::SCREEN_WIDTH", SCR_Gameplay::SCREEN_WIDTH,
                   "0", "the screen's extents, measured again by each new game flow"),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::SCREEN_HEIGHT",
                   SCR_Gameplay::SCREEN_HEIGHT, "0", "as SCREEN_WIDTH"),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::CANVAS_WIDTH", SCR_Gameplay::CANVAS_WIDTH,
                   "0", "as SCREEN_WIDTH, in canvas units"),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::CANVAS_HEIGHT",
                   SCR_Gameplay::CANVAS_HEIGHT, "0", "as CANVAS_WIDTH"),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::runs", SCR_Gameplay::runs, "0",
                   "runs started since the start, for the run report"),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::victories", SCR_Gameplay::victories, "0",
                   "as runs"),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::defeats", SCR_Gameplay::defeats, "0",
                   "as runs"),
    eng::StaticVar(eng::StaticKind::Play, "SCR_Gameplay::continues", SCR_Gameplay::continues, "0",
                   "as runs"),
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_GameEvent::ResetAP", "no handlers",
        "keeps the handlers of listeners that still exist", [] { SCR_GameEvent::ResetAP.Clear(); },
        [] { return !SCR_GameEvent::ResetAP.HasHandlers(); }),
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_GameEvent::GameOver", "no handlers", "as ResetAP",
        [] { SCR_GameEvent::GameOver.Clear(); },
        [] { return !SCR_GameEvent::GameOver.HasHandlers(); }),
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_GameEvent::GameContinue", "no handlers", "as ResetAP",
        [] { SCR_GameEvent::GameContinue.Clear(); },
        [] { return !SCR_GameEvent::GameContinue.HasHandlers(); }),
    // It reads none once its camera is destroyed, which is all a reset needs.
    eng::StaticWith(
        eng::StaticKind::Play, "SCR_Camera::main_", "none",
        "the newest camera still alive; the reloaded scene's replaces it", [] {},
        [] { return SCR_Camera::Main() == nullptr; }),
};

}  // namespace
