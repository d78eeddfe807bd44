#include "scene/world_templates.h"
#include "scene/sprite_build.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/sprite.h"
#include "engine/scene_render/sprite_renderer.h"
#include "game/world/auto_fade.h"
#include "game/world/auto_layer.h"
#include "game/world/car_decoration.h"
#include "game/world/coin_spawner.h"
#include "game/world/ground.h"
#include "scene/enemy_templates.h"
#include "scene/sound_build.h"
#include "scene/squad_templates.h"
#include "scene/weapon_templates.h"

namespace game {
namespace {

// ---- designer values --------------------------------------------------------------------------

// A timed coin every 2.5 s, within 35 degrees of the squad's heading: a steady trickle that
// rewards walking on, while kill coins (10) remain the main income.
constexpr float kCoinInterval = 2.5f;
constexpr float kCoinSpread = 35;
constexpr int kTimedCoinValue = 2;
constexpr float kCoinRadius = 0.35f;
constexpr int kCoinSpinFps = 12;
constexpr int kSparkleFps = 24;
// Coins and scenery left this far behind the leader go back to the pool: beyond the farthest
// spawn distance (half the screen's height plus the largest item and half its width).
constexpr float kCoinKeepDistance = 30;
constexpr float kSceneryKeepDistance = 24;
// A batch of scenery every 5 units walked (half a second at full speed): 2 to 4 decorations
// (a power pole among them now and then) and 4 to 8 grass tufts.
constexpr float kSceneryStep = 5;
constexpr float kDecoMin = 2, kDecoMax = 5;
constexpr float kGrassMin = 4, kGrassMax = 9;
// The car waits below the squad's menu spot, clear of the shop's row, nose to the right.
constexpr eng::Vec3 kCarGround{1.6f, 0, -5.4f};
constexpr float kCarPlayLength = 0.6f;

constexpr eng::Vec3 kFlat{90, 0, 0};

std::shared_ptr<const eng::AnimatorController> CoinController() {
    static const auto controller = [] {
        const std::vector<const eng::Sprite*> frames = Frames("Sprites/Pickups/CoinSpin");
        auto spin = std::make_shared<eng::Clip>(
            "Spin", static_cast<float>(frames.size()) / static_cast<float>(kCoinSpinFps), true);
        spin->SpriteFrames("", frames, kCoinSpinFps);
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddState("Spin", spin);
        return c;
    }();
    return controller;
}

// The sparkle plays once; leaving its state hands the effect back to the pool.
std::shared_ptr<const eng::AnimatorController> SparkleController() {
    static const auto controller = [] {
        const std::vector<const eng::Sprite*> frames = Frames("Sprites/Effects/CoinSparkle");
        auto sparkle = std::make_shared<eng::Clip>(
            "Collect", static_cast<float>(frames.size()) / static_cast<float>(kSparkleFps));
        sparkle->SpriteFrames("", frames, kSparkleFps);
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddState("Collect", sparkle)
            .AddState("Done", nullptr)
            .AddTransition("Collect", "Done", {}, {.hasExitTime = true})
            .AddBehaviour("Collect", std::make_shared<SMB_CollectCoinEffect>());
        return c;
    }();
    return controller;
}

// The car rocks as it starts and, at once, sets off on its flight.
std::shared_ptr<const eng::AnimatorController> CarController() {
    static const auto controller = [] {
        auto play = std::make_shared<eng::Clip>("Play", kCarPlayLength);
        play->Event(0, eng::AnimEvent::Call<&SCR_CarDecoration::TriggerFly>())
            .RotationKeys("Body", {{0, eng::Vec3(0)},
                                   {0.15f, {0, 0, 6}},
                                   {0.35f, {0, 0, -4}},
                                   {kCarPlayLength, eng::Vec3(0)}});
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger(SCR_CarDecoration::ANIMATION_PLAY)
            .AddState("Parked", nullptr)
            .AddState("Play", play)
            .AddState("Gone", nullptr)
            .AddTransition("Parked", "Play",
                           {eng::Condition::Trigger(SCR_CarDecoration::ANIMATION_PLAY)})
            .AddTransition("Play", "Gone", {}, {.hasExitTime = true});
        return c;
    }();
    return controller;
}

const eng::Prefab& SceneryTemplate(const char* name) {
    // Both kinds are the same flat picture; the ground gives each its sprite.
    static const auto build = [](eng::GameObject& root) {
        root.GetTransform().SetLocalEulerAngles(kFlat);
        AddSprite(root, nullptr, kLayerCharacter);
        root.AddComponent<AutoDisableWhenVeryOutScreen>()->distance = kSceneryKeepDistance;
    };
    static const eng::Prefab decoration{"Decoration", build};
    static const eng::Prefab pole{"PowerPole", build};
    return std::string(name) == "PowerPole" ? pole : decoration;
}

void BuildGround(eng::World& world) {
    eng::GameObject* tiles = world.CreateObject("GroundTiles");
    tiles->AddComponent<SCR_GroundTiles>()->tile = eng::LoadSprite("Sprites/Field/Ground/Ground");

    auto* ground = world.CreateObject("Ground")->AddComponent<SCR_Ground>();
    ground->distanceToNewOne = kSceneryStep;
    ground->decorationObj = &DecorationTemplate();
    ground->decorationScale = eng::Vec3(1);
    ground->PFB_POWER_POLE = &PowerPoleTemplate();
    ground->decorations = Sprites(
        {"Sprites/Field/Decor/Rock_0", "Sprites/Field/Decor/Rock_1", "Sprites/Field/Decor/Bush_0",
         "Sprites/Field/Decor/Bush_1", "Sprites/Field/Decor/Stump", "Sprites/Field/Decor/Crate",
         "Sprites/Field/Decor/Barrel", "Sprites/Field/Decor/Tire", "Sprites/Field/Decor/Wreck"});
    ground->numberDeco = {kDecoMin, kDecoMax};
    ground->grassSprites = Sprites({"Sprites/Field/Grass/Tuft_0", "Sprites/Field/Grass/Tuft_1",
                                    "Sprites/Field/Grass/Tuft_2", "Sprites/Field/Grass/Tuft_3",
                                    "Sprites/Field/Grass/Tuft_4"});
    ground->numberGrass = {kGrassMin, kGrassMax};
    ground->powerPoleSprite = eng::LoadSprite("Sprites/Field/Pole/PowerPole");
}

SCR_CarDecoration* BuildCar(eng::World& world) {
    eng::GameObject* car = world.CreateObject("Car");
    car->GetTransform().SetLocalPosition(
        {kCarGround.x, SCR_AutoLayer::GetYFromZ(kCarGround.z), kCarGround.z});
    car->GetTransform().SetLocalEulerAngles(kFlat);
    AddSprite(*car->CreateChild("Body"), eng::LoadSprite("Sprites/Field/Car"), kLayerCharacter);
    car->AddComponent<eng::Animator>(CarController());
    return car->AddComponent<SCR_CarDecoration>();
}

}  // namespace

const eng::Prefab& CoinTemplate() {
    static const eng::Prefab prefab{
        "Coin", [](eng::GameObject& root) {
            root.GetTransform().SetLocalEulerAngles(kFlat);
            static const eng::Sprite* const look = eng::LoadSprite("Sprites/Pickups/Coin");
            AddSprite(root, look, kLayerCharacter);
            root.AddComponent<eng::Animator>(CoinController());
            root.AddComponent<eng::SphereCollider>()->radius = kCoinRadius;
            auto* coin = root.AddComponent<SCR_Coin>();
            coin->value = kTimedCoinValue;
            coin->PFB_COLLECT_COIN_EFFECT = &CollectCoinEffectTemplate();
            root.AddComponent<AutoDisableWhenVeryOutScreen>()->distance = kCoinKeepDistance;
            root.AddComponent<SCR_DisableMeResetAP>();
        }};
    return prefab;
}

const eng::Prefab& CollectCoinEffectTemplate() {
    static const eng::Prefab prefab{
        "CoinSparkle", [](eng::GameObject& root) {
            root.GetTransform().SetLocalEulerAngles(kFlat);
            AddSprite(root, nullptr, kLayerMarker)->SetBlend(eng::BlendMode::Additive);
            root.AddComponent<eng::Animator>(SparkleController());
            // Handed out for each coin picked up: its chime.
            AddSound(root, Sfx::COIN_PICKUP, true);
        }};
    return prefab;
}

const eng::Prefab& DecorationTemplate() {
    return SceneryTemplate("Decoration");
}

const eng::Prefab& PowerPoleTemplate() {
    return SceneryTemplate("PowerPole");
}

SCR_CarDecoration* BuildWorld(eng::World& world) {
    // Bullets must meet the enemies' hit volumes, so the two layers differ.
    static_assert(kBulletLayer != kEnemyPhysicsLayer);
    world.System<eng::PhysicsWorld>().SetLayerCollision(kBulletLayer, kBulletLayer, false);
    BuildGround(world);
    auto* coins = world.CreateObject("CoinSpawner")->AddComponent<SCR_CoinSpawner>();
    coins->coinTemplate = &CoinTemplate();
    coins->inverval = kCoinInterval;
    coins->wrongNumber = kCoinSpread;
    return BuildCar(world);
}

}  // namespace game
