#include "scene/game_scene.h"

#include "core/camera.h"
#include "core/gameplay.h"
#include "core/pool.h"
#include "data/game_data.h"
#include "data/modules.h"
#include "data/progress.h"
#include "enemies/enemy_spawner.h"
#include "engine/core/world.h"
#include "engine/scene_render/render_system.h"
#include "engine/store/store.h"
#include "scene/squad_report.h"
#include "scene/squad_templates.h"
#include "squad/character_animation.h"
#include "squad/player.h"
#include "squad/player_sub_spawner.h"
#include "squad/squad_links.h"

namespace game {
namespace {

// ---- designer data ----------------------------------------------------------------------------

// Half the visible height in world units at the play zoom: 24 units high, 13.5 wide on a 9:16
// phone, so a squad walking 10 units a second crosses the screen in about a second and a half.
constexpr float kCameraPlaySize = 12.0f;
// The camera hangs above the field, looking straight down.
constexpr eng::Vec3 kCameraPosition{0, 20, 0};
constexpr eng::Vec3 kCameraRotation{90, 0, 0};

// Until the character shop stands in the scene, the leader plays with this figure, idling at
// the menu's spot.
class LeaderFigure : public eng::Component {
  public:
    void Start() {
        if (auto* anim = GetComponent<SCR_CharacterAnimation>())
            anim->Play(AnimationState::IDLE, -1);
    }
};

void BuildLeaderFigure(eng::World& world) {
    eng::GameObject* figure = world.CreateObject("LeaderFigure");
    SkinTemplate().build(*figure);
    figure->AddComponent<LeaderFigure>();
    figure->GetTransform().SetPosition(SCR_PlayerSubSpawner::PLAYER_MENU_POSITION +
                                       eng::Vec3(0, 0, SCR_Player::OFFSET_Y_WITH_ANIM));
    SquadLinks::figure = figure->GetComponent<SCR_CharacterAnimation>();
}

// ---- the scene --------------------------------------------------------------------------------

void BuildMainScene(eng::World& world) {
    // Every later reload of this world flushes the object pool first.
    world.System<SCR_PoolFlushOnReload>();
    world.System<eng::RenderSystem>().SetLayers(eng::SortingLayers(
        {kLayerGround, "Default", kLayerCharacter, kLayerBodyPart, kLayerMarker}));

    // The game flow wakes first: it measures the screen and builds the data modules that
    // every other component reads in its own creation step.
    eng::GameObject* flowObject = world.CreateObject("Gameplay");
    auto* gameplay = flowObject->AddComponent<SCR_Gameplay>();

    eng::GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->GetTransform().SetLocalPosition(kCameraPosition);
    cameraObject->GetTransform().SetLocalEulerAngles(kCameraRotation);
    cameraObject->AddComponent<SCR_Camera>()->orthographicSize = kCameraPlaySize;
    gameplay->camObject = cameraObject;

    BuildLeaderFigure(world);
    SetUpEnemySpawnerBlood(*world.CreateObject("EnemySpawner")->AddComponent<SCR_EnemySpawner>());
    SetUpSquad(*world.CreateObject("PlayerSubSpawner")->AddComponent<SCR_PlayerSubSpawner>());
}

}  // namespace

void RegisterScenes(eng::World& world) {
    world.RegisterScene(kMainScene, BuildMainScene);
}

bool CheckGameData(std::string* error) {
    return CheckGameDataFiles(error);
}

void FillReport(nlohmann::json& report) {
    report["state"] = GameStateName(SCR_Gameplay::State);
    const auto levels = SCR_Modules::GetModule<SCR_LevelManager>();
    report["level"] =
        levels ? levels->Level() : eng::Prefs().GetInt(SCR_LevelManager::SAVE_LEVEL, 1);
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    report["coins"] =
        inventory ? inventory->currentCoins : eng::Prefs().GetInt(SCR_Inventory::SAVE_KEY, 0);
    report["runs"] = SCR_Gameplay::runs;
    report["victories"] = SCR_Gameplay::victories;
    report["defeats"] = SCR_Gameplay::defeats;
    FillSquadReport(report);
}

}  // namespace game
