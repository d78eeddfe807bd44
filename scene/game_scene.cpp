#include "scene/game_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene_render/render_system.h"
#include "engine/statics/statics.h"
#include "engine/store/store.h"
#include "game/core/camera.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/data/data_check.h"
#include "game/data/game_data.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/enemies/enemy_spawner.h"
#include "game/squad/controller.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_shop.h"
#include "game/ui/fps_display.h"
#include "game/ui/game_menu.h"
#include "game/ui/popup_claim.h"
#include "game/ui/progress_bar.h"
#include "game/ui/run_summary.h"
#include "game/ui/sound_bank.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "game/world/camera_controller.h"
#include "game/world/car_decoration.h"
#include "scene/enemy_templates.h"
#include "scene/save_warning_scene.h"
#include "scene/scene_parts.h"
#include "scene/scene_values.h"
#include "scene/sound_build.h"
#include "scene/sound_report.h"
#include "scene/squad_report.h"
#include "scene/squad_templates.h"
#include "scene/stage.h"
#include "scene/world_report.h"
#include "scene/world_templates.h"

namespace game {
namespace {

// Sorting layers, back to front: the dead under the living, sprays over them.
const std::vector<std::string> kSortingLayers{
    "Ground", "Default", kLayerBodyPart, kLayerCharacter, kLayerSpray, kLayerMarker, "Foreground"};

// The camera carries the zoom and the steering with its follow.
eng::GameObject* BuildCamera(eng::World& world, SCR_CameraController** zoom) {
    eng::GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->GetTransform().SetLocalPosition(values::kCameraPosition);
    cameraObject->GetTransform().SetLocalEulerAngles(values::kCameraRotation);
    auto* camera = cameraObject->AddComponent<SCR_Camera>();
    camera->orthographicSize = values::kCameraPlaySize;
    camera->background = values::kBackground;
    *zoom = cameraObject->AddComponent<SCR_CameraController>();
    (*zoom)->cameraSizeZome = values::kCameraMenuSize;
    (*zoom)->durationZoom = values::kZoomDuration;
    cameraObject->AddComponent<SCR_Controller>();
    return cameraObject;
}

// The sound manager outlives scene loads, so only the first scene makes it: one source, one
// tune, however many runs go by.
void BuildSound(eng::World& world) {
    if (SCR_SoundManager::Instance()) return;
    eng::GameObject* object = world.CreateObject("SoundManager");
    auto* source = object->AddComponent<eng::AudioSource>();
    const SoundBank& sounds = Sounds();
    source->clip = sounds.mainMenu;
    source->loop = true;
    source->playOnAwake = true;
    auto* manager = object->AddComponent<SCR_SoundManager>();
    manager->sndMainMenu = sounds.mainMenu;
    manager->sndGameplay = sounds.gameplay;
    manager->sndUltimate = sounds.ultimate;
    manager->sndHit = sounds.hit;
    manager->sndHitGirl = sounds.hitGirl;
    manager->sndGameOver = sounds.gameOver;
    manager->source = source;
}

bool showFps = false;

const eng::StaticsOwner kStatics{
    eng::StaticVar(eng::StaticKind::Setup, "game::showFps", showFps, "false",
                   "--fps: whether each scene gets the frame-rate display"),
};

// The squad manager makes its first survivor, the leader, at the menu spot. The enemy spawner
// holds the enemies' templates and lends the blood of a knock-back to every death slide.
SCR_EnemySpawner* BuildSquad(eng::World& world) {
    auto* spawner = world.CreateObject("EnemySpawner")->AddComponent<SCR_EnemySpawner>();
    SetUpEnemySpawner(*spawner);
    SetUpEnemyPhysics(world);
    SetUpSquad(*world.CreateObject("PlayerSubSpawner")->AddComponent<SCR_PlayerSubSpawner>());
    return spawner;
}

// ---- the scene --------------------------------------------------------------------------------

void BuildMainScene(eng::World& world) {
    // Every later reload of this world flushes the object pool first.
    world.System<SCR_PoolFlushOnReload>();
    world.System<eng::RenderSystem>().SetLayers(eng::SortingLayers(kSortingLayers));

    // The game flow wakes first: it measures the screen and builds the data modules that
    // every other component reads in its own creation step.
    eng::GameObject* flowObject = world.CreateObject("Gameplay");
    auto* gameplay = flowObject->AddComponent<SCR_Gameplay>();

    SCR_CameraController* zoom = nullptr;
    gameplay->camObject = BuildCamera(world, &zoom);
    gameplay->cameraController = zoom;
    SCR_EnemySpawner* spawner = BuildSquad(world);
    gameplay->carDecoration = BuildWorld(world);

    // The shop starts before the director: its own first-frame opening comes first, then the
    // director shows the menu, whose activation closes it again. The menu's creation then
    // puts the row back at the menu spot, and the opening's snap glides it to the stored
    // skin, so the chosen figure ends centred where the leader stands.
    SCR_CharacterShop* shop = BuildShop(world);
    gameplay->shop = shop;
    BuildTutorialHand(world);
    SCR_UIDirector* director = BuildScreens(world, shop, zoom);
    AddScreenSounds(*director);
    AddShopSounds(*shop);
    // The spawner arms the play screen's progress bar at every run and counts the kills on it.
    if (SCR_UIPlay* play = director->play.Get()) spawner->progressBar = BuildProgressBar(*play);
    // The result screens count the run's kills on the same bar.
    for (SCR_RunSummary* summary :
         director->GetGameObject()->GetComponentsInChildren<SCR_RunSummary>(true))
        summary->progressBar = spawner->progressBar;
    BuildSound(world);
    if (showFps) world.CreateObject("FPSDisplay")->AddComponent<SCR_FPSDisplay>();
    AddStagePlayer(flowObject);
    // Over every screen while progress cannot be kept.
    BuildSaveWarning(world);
}

}  // namespace

void ShowFpsDisplay(bool show) {
    showFps = show;
}

void RegisterScenes(eng::World& world) {
    world.RegisterScene(kMainScene, BuildMainScene);
}

bool CheckGameData(std::string* error) {
    if (!CheckGameDataFiles(error)) return false;
    // Faulty values do not stop the game: each is said once here, and the game reads them as
    // it always has.
    for (const std::string& line : CheckGameDataValues())
        eng::LogError(line);
    return true;
}

void FillReport(nlohmann::json& report) {
    report["state"] = GameStateName(SCR_Gameplay::State);
    const auto levels = SCR_Modules::GetModule<SCR_LevelManager>();
    report["level"] =
        levels ? levels->Level() : eng::Prefs().GetInt(SCR_LevelManager::SAVE_LEVEL, 1);
    const auto inventory = SCR_Modules::GetModule<SCR_Inventory>();
    report["coins"] =
        inventory ? inventory->currentCoins : eng::Prefs().GetInt(SCR_Inventory::SAVE_KEY, 0);
    report["screen"] = SCR_UIDirector::CurrentScreenName();
    const SCR_UIPlay* play = SCR_UIDirector::PlayState();
    report["paused"] = play && play->IsPaused();
    report["skin"] = SCR_CharacterShop::currentCharacterName();
    if (const SCR_CharacterShop* shop = SCR_CharacterShop::instance.Get()) {
        const eng::ui::Text* label = shop->priceText.Get();
        report["shop"] = {{"open", shop->IsOn},
                          {"snap", shop->currentSnap},
                          {"x", shop->GetTransform().Position().x},
                          {"label", label ? label->text : ""}};
    }
    if (const SCR_Camera* camera = SCR_Camera::Main()) {
        const eng::Vec3 at = camera->GetTransform().Position();
        report["camera"] = {{"x", at.x}, {"z", at.z}, {"size", camera->orthographicSize}};
    }
    nlohmann::json messages = nlohmann::json::array();
    for (const eng::LogEntry& entry : eng::LogEntries())
        if (entry.level == eng::LogLevel::Message) messages.push_back(entry.text);
    report["messages"] = messages;
    report["runs"] = SCR_Gameplay::runs;
    report["victories"] = SCR_Gameplay::victories;
    report["defeats"] = SCR_Gameplay::defeats;
    report["continues"] = SCR_Gameplay::continues;
    report["claims"] = SCR_PopupClaim::claims;
    if (const eng::World* world = eng::World::Current()) report["sceneLoads"] = world->SceneLoads();
    report["kills"] = SCR_EnemySpawner::totalKills;
    int enemies = 0;
    for (const auto& ref : SCR_EnemySpawner::Enemies)
        enemies += ref.Get() ? 1 : 0;
    report["enemies"] = enemies;
    FillSquadReport(report);
    FillWorldReport(report);
    FillSoundReport(report);
    FillStoreReport(report);
}

}  // namespace game
