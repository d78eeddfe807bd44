#include "app/autopilot.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "app/autopilot_steering.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_types.h"
#include "game/core/gameplay.h"
#include "game/core/pool.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/enemy_variants.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/character_shop.h"
#include "game/ui/ui_director.h"
#include "game/world/coin_spawner.h"

namespace autopilot {
namespace {

// A person's pace: a look at a new screen before the first tap, a pause between gestures.
constexpr float kLookMin = 0.6f;
constexpr float kLookMax = 1.4f;
constexpr double kTapPause = 0.4;
constexpr double kSwipePause = 0.25;  // at most four swipes a second
// A heading is worth a swipe only when it turns far enough and scores clearly better.
constexpr float kMinTurnCos = 0.94f;  // about 20 degrees
constexpr float kMinGain = 0.4f;
constexpr float kSwipeWorldLength = 0.9f;  // beyond the controller's 0.5-unit threshold
constexpr float kContinueChance = 0.7f;
constexpr float kClaimChance = 0.7f;

eng::Vec2 Ground(const eng::GameObject& object) {
    const eng::Vec3 p = object.GetTransform().Position();
    return {p.x, p.z};
}

eng::Vec2 ScreenCentre() {
    return {static_cast<float>(eng::Input::ScreenWidth()) * 0.5f,
            static_cast<float>(eng::Input::ScreenHeight()) * 0.5f};
}

ThreatKind KindOf(const SCR_Enemy& enemy) {
    if (dynamic_cast<const SCR_ZombieIdle*>(&enemy)) return ThreatKind::Bomb;
    if (dynamic_cast<const SCR_ZombieRun*>(&enemy)) return ThreatKind::Dog;
    if (dynamic_cast<const SCR_Duck*>(&enemy)) return ThreatKind::Duck;
    return ThreatKind::Zombie;
}

// The live enemy of a listed object, or none when it is gone, switched off or dying.
const SCR_Enemy* LiveEnemy(const eng::Ref<eng::GameObject>& ref) {
    const eng::GameObject* object = ref.Get();
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    const auto* enemy = object->GetComponent<SCR_Enemy>();
    return enemy && enemy->state != EnemyState::DIE ? enemy : nullptr;
}

// One number per scene object, unique while it lives: its handle's slot and generation.
uint64_t IdOf(const eng::GameObject& object) {
    return (static_cast<uint64_t>(object.HandleIndex()) << 32) | object.HandleGeneration();
}

// The field's enemies; with `ids`, each one's object id at the same place.
void AddThreats(Field& field, std::vector<uint64_t>* ids = nullptr) {
    for (const auto& ref : SCR_EnemySpawner::Enemies) {
        const SCR_Enemy* enemy = LiveEnemy(ref);
        if (!enemy) continue;
        const eng::GameObject* object = ref.Get();
        if (ids) ids->push_back(IdOf(*object));
        Threat threat;
        threat.position = Ground(*object);
        threat.kind = KindOf(*enemy);
        // The dog walks at its own pace whatever the difficulty's factor.
        threat.speed =
            enemy->curSpeed * (threat.kind == ThreatKind::Dog ? 1.0f : enemy->extraSpeed);
        if (const auto* bomb = dynamic_cast<const SCR_ZombieIdle*>(enemy))
            threat.armed = bomb->readyToExplode;
        field.threats.push_back(threat);
    }
}

void AddCoins(Field& field) {
    const SCR_CoinSpawner* spawner = SCR_CoinSpawner::Instance();
    if (!spawner || !spawner->coinTemplate) return;
    for (const PoolEntry& entry : SCR_Pool::Entries()) {
        if (entry.templateObject != spawner->coinTemplate) continue;
        for (const auto& ref : entry.list)
            if (const eng::GameObject* coin = ref.Get(); coin && coin->ActiveInHierarchy())
                field.coins.push_back(Ground(*coin));
    }
}

// What a player sees of the field right now; with `ids`, the enemies' object ids.
Field ReadField(std::vector<uint64_t>* ids = nullptr) {
    Field field;
    const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    if (!squad) return field;
    for (const SCR_Player* member : squad->players)
        if (member && !member->isInvisible && member->playerState != AnimationState::DIE)
            field.squad.push_back(Ground(*member->GetGameObject()));
    for (const SCR_Player* stray : squad->unFolloweryet)
        if (stray && stray->GetGameObject()->ActiveInHierarchy())
            field.strays.push_back(Ground(*stray->GetGameObject()));
    field.heading = squad->playerDirection;
    AddThreats(field, ids);
    AddCoins(field);
    return field;
}

bool ButtonReady(const eng::Ref<eng::ui::Button>& ref) {
    const eng::ui::Button* button = ref.Get();
    return button && button->GetGameObject()->ActiveInHierarchy() && button->interactable &&
           button->Enabled();
}

}  // namespace

// Salted: the autopilot's choices stay apart from the game's own draws on the same seed.
Autopilot::Autopilot(uint64_t seed, Pilot pilot)
    : rng_(seed ^ 0xa07091107ULL), pilot_(pilot), handicapRng_(seed ^ 0x6e0f1ce5ULL) {}

float Autopilot::Draw() {
    return static_cast<float>(rng_.Next() >> 8) / 16777216.0f;
}

void Autopilot::Feed(double now) {
    if (pilot_ == Pilot::Novice) WatchThreats(now);
    if (steps_.empty()) Decide(now);
    if (steps_.empty()) return;
    const Step step = steps_.front();
    steps_.pop_front();
    switch (step.touch) {
        case Touch::Press:
            eng::Input::Press(step.pixel);
            break;
        case Touch::Move:
            eng::Input::MoveTo(step.pixel);
            break;
        case Touch::Release:
            eng::Input::Release(step.pixel);
            break;
    }
}

void Autopilot::Decide(double now) {
    const std::string screen = SCR_UIDirector::CurrentScreenName();
    if (screen != screen_) {
        screen_ = screen;
        screenSince_ = now;
        screenLook_ = kLookMin + (kLookMax - kLookMin) * Draw();
        wantReward_.reset();
    }
    if (now < nextAction_) return;
    // An advertisement covers everything; its close button shows once it may be closed.
    if (TapWidget("AdClose", now)) return;
    // A run paused behind its back (the window lost focus) is taken up again, as a player would.
    if (TapWidget("BtnResume", now)) return;
    const GameState state = SCR_Gameplay::State;
    if (screen == "Menu" && state == GameState::WELCOME) OnMenu(now);
    if (screen == "Play" && state == GameState::PLAYING) OnPlay(now);
    if (screen == "GameOver") OnGameOver(now);
    if (screen == "Victory") OnVictory(now);
}

void Autopilot::OnMenu(double now) {
    const SCR_CharacterShop* shop = SCR_CharacterShop::instance.Get();
    if (shop && shop->IsOn) {
        TapWidget("BtnCharacterShop", now);
        return;
    }
    if (now - screenSince_ < screenLook_) return;
    // Mostly up the screen, as a thumb does, a little to either side.
    const float angle = std::numbers::pi_v<float> * (0.5f + 0.3f * (Draw() - 0.5f));
    Swipe({std::cos(angle), std::sin(angle)}, now);
}

void Autopilot::WatchThreats(double now) {
    std::vector<uint64_t> ids;
    for (const auto& ref : SCR_EnemySpawner::Enemies)
        if (LiveEnemy(ref)) ids.push_back(IdOf(*ref.Get()));
    threats_.Watch(std::move(ids), now);
}

Field Autopilot::SeeField(double now) const {
    if (pilot_ == Pilot::Expert) return ReadField();
    std::vector<uint64_t> ids;
    Field field = ReadField(&ids);
    size_t kept = 0;
    for (size_t i = 0; i < field.threats.size(); ++i)
        if (threats_.Noticed(ids[i], now, handicaps_.noticeDelay))
            field.threats[kept++] = field.threats[i];
    field.threats.resize(kept);
    Overlook(field, handicaps_);
    return field;
}

void Autopilot::OnPlay(double now) {
    if (pilot_ == Pilot::Novice) {
        // A new player looks up from the finger only every so often.
        if (now < nextLook_) return;
        nextLook_ = now + handicaps_.redrawEvery;
    }
    const Field field = SeeField(now);
    if (field.squad.empty()) return;
    const eng::Vec2 best = ChooseHeading(field);
    const bool standing = glm::dot(field.heading, field.heading) < 0.5f;
    if (!standing) {
        if (glm::dot(best, field.heading) > kMinTurnCos) return;
        if (ScoreHeading(field, best) - ScoreHeading(field, field.heading) < kMinGain) return;
    }
    Swipe(pilot_ == Pilot::Novice ? TurnedBy(best, AimError(handicapRng_, handicaps_)) : best, now);
    ++swipes_;
}

void Autopilot::OnGameOver(double now) {
    if (now - screenSince_ < screenLook_) return;
    const SCR_UIDirector* director = SCR_UIDirector::Instance();
    const bool ready = !declineContinues_ && director && ButtonReady(director->btnContinue);
    if (!wantReward_) wantReward_ = ready && Chance(kContinueChance);
    if (*wantReward_ && ready && TapWidget("BtnContinue", now)) return;
    TapWidget("NoThanks", now);
}

void Autopilot::OnVictory(double now) {
    if (now - screenSince_ < screenLook_) return;
    const SCR_UIDirector* director = SCR_UIDirector::Instance();
    const bool ready = director && ButtonReady(director->btnClaim);
    if (!wantReward_) wantReward_ = ready && Chance(kClaimChance);
    if (*wantReward_ && ready && TapWidget("BtnClaim", now)) return;
    TapWidget("NoThanks", now);
}

bool Autopilot::TapWidget(std::string_view name, double now) {
    const std::optional<eng::Vec2> at = eng::ui::LocateWidget(name);
    if (!at) return false;
    steps_.push_back({Touch::Press, *at});
    steps_.push_back({Touch::Release, *at});
    nextAction_ = now + kTapPause;
    return true;
}

void Autopilot::Swipe(eng::Vec2 direction, double now) {
    // Pixels per world unit, the same on both axes.
    const float scale =
        SCR_Gameplay::SCREEN_HEIGHT > 0
            ? static_cast<float>(eng::Input::ScreenHeight()) / SCR_Gameplay::SCREEN_HEIGHT
            : 50.0f;
    // The thumb rests somewhere around the lower middle of the screen.
    const eng::Vec2 size = ScreenCentre() * 2.0f;
    const eng::Vec2 start(size.x * (0.35f + 0.3f * Draw()), size.y * (0.3f + 0.2f * Draw()));
    const eng::Vec2 end = start + direction * (kSwipeWorldLength * scale);
    steps_.push_back({Touch::Press, start});
    steps_.push_back({Touch::Move, end});
    steps_.push_back({Touch::Release, end});
    nextAction_ = now + kSwipePause;
}

}  // namespace autopilot
