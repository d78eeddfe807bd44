#include "app/monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_types.h"
#include "game/core/gameplay.h"
#include "game/data/modules.h"
#include "game/data/progress.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/base_state.h"
#include "game/ui/game_menu.h"
#include "game/ui/progress_bar.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

namespace app {
namespace {

constexpr float kAimedShare = 0.6f;         // of taps and holds, aimed at a pressable widget
constexpr double kSwitchSlack = 1e-3;       // game seconds past the switch delay, rounding
constexpr uint64_t kOverlayLookEvery = 15;  // frames

std::optional<std::string> CheckSquad() {
    const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    if (squad == nullptr) return "squad: there is no squad";
    if (squad->players.empty()) return "squad: the squad list is empty";
    return std::nullopt;
}

std::optional<std::string> CheckEnemies() {
    int index = 0;
    for (const eng::Ref<eng::GameObject>& ref : SCR_EnemySpawner::Enemies) {
        const std::string at = "enemies: live enemy " + std::to_string(index++);
        const eng::GameObject* object = ref.Get();
        if (object == nullptr) return at + " is destroyed";
        if (!object->ActiveInHierarchy()) return at + " (" + object->Name() + ") is inactive";
        const auto* enemy = object->GetComponent<SCR_Enemy>();
        if (enemy == nullptr) return at + " (" + object->Name() + ") is not an enemy";
        const std::string named = at + " (" + object->Name() + ")";
        // A death takes the enemy off the list before anything else.
        if (enemy->state == EnemyState::DIE) return named + " is dead but still listed";
        // The hit that takes the last hit point kills. A listed enemy stands with none only
        // when its kind's data gave it none (no section, or a full health of 0 or less): it
        // has not been hit yet and falls at the first hit.
        if (enemy->health < 1 && enemy->health != enemy->maxHealth)
            return named + " is out of hit points: health " + std::to_string(enemy->health) +
                   " of " + std::to_string(enemy->maxHealth);
    }
    return std::nullopt;
}

// The game clamps every change of the balance at 0 and reads a negative count found in the
// store as 0, so neither the held nor the stored balance is ever negative.
std::optional<std::string> CheckCoins() {
    if (auto inventory = SCR_Modules::GetModule<SCR_Inventory>())
        if (inventory->currentCoins < 0)
            return "coins: the inventory holds " + std::to_string(inventory->currentCoins);
    const int stored = eng::Prefs().GetInt(SCR_Inventory::SAVE_KEY, 0);
    if (stored < 0) return "coins: the store holds " + std::to_string(stored);
    return std::nullopt;
}

std::optional<std::string> CheckScreen(InvariantWatch& watch) {
    const SCR_UIDirector* director = SCR_UIDirector::Instance();
    const SCR_BaseState* shown = director ? director->currentStates.Get() : nullptr;
    const GameState state = SCR_Gameplay::State;
    const std::string is = std::string("state ") + GameStateName(state) + " with ";
    if (shown == nullptr) {
        // A reload builds the new director at the end of a frame; it shows the menu before
        // the next one.
        if (++watch.framesWithoutScreen > 1) return "screen: " + is + "no screen shown";
        return std::nullopt;
    }
    watch.framesWithoutScreen = 0;
    const std::string screen = shown->GetGameObject()->Name();
    const bool playShown = shown == SCR_UIDirector::PlayState();
    if (state != GameState::VICTORY || !playShown) watch.victorySince = -1;
    bool agrees = false;
    switch (state) {
        case GameState::WELCOME:
            agrees = shown == SCR_UIDirector::MenuState();
            break;
        case GameState::PLAYING:
            agrees = playShown;
            break;
        case GameState::DEFEAT:
            agrees = shown == SCR_UIDirector::GameOverState();
            break;
        case GameState::VICTORY:
            if (shown == SCR_UIDirector::VictoryState()) {
                agrees = true;
            } else if (playShown) {
                // The filled bar switches to the victory screen after its delay on the game
                // clock, so a pause or a covered game holds the play screen for longer.
                const double now = eng::Time::Now();
                if (watch.victorySince < 0) watch.victorySince = now;
                agrees = now - watch.victorySince <= SCR_ProgressBar::FINISH_DELAY + kSwitchSlack;
            }
            break;
    }
    if (agrees) return std::nullopt;
    return "screen: " + is + "screen " + screen + " shown";
}

}  // namespace

std::optional<std::string> CheckInvariants(InvariantWatch& watch) {
    if (auto broken = CheckSquad()) return broken;
    if (auto broken = CheckEnemies()) return broken;
    if (auto broken = CheckCoins()) return broken;
    return CheckScreen(watch);
}

Monkey::Monkey(uint64_t seed, uint64_t events, uint64_t frames)
    : seed_(seed),
      budget_(events),
      // Spread over seven tenths of the run, so that slow gestures cannot leave events unsent.
      framesPerEvent_(events ? 0.7 * static_cast<double>(frames) / static_cast<double>(events) : 0),
      rng_(seed) {}

float Monkey::Uniform(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

Monkey::Point Monkey::RandomPoint() {
    // A little past the edges too: presses just off the screen must do no harm.
    const auto w = static_cast<float>(eng::Input::ScreenWidth());
    const auto h = static_cast<float>(eng::Input::ScreenHeight());
    return {Uniform(-0.02f * w, 1.02f * w), Uniform(-0.02f * h, 1.02f * h)};
}

Monkey::Point Monkey::AimedPoint() {
    const std::vector<eng::Vec2> centres = eng::ui::PressableWidgetCentres();
    if (centres.empty()) return RandomPoint();
    const eng::Vec2 c = centres[std::uniform_int_distribution<size_t>(0, centres.size() - 1)(rng_)];
    return {c.x, c.y};
}

void Monkey::Send(int kind, Point p) {
    if (sent_ >= budget_) return;
    ++sent_;
    const eng::Vec2 at{p.x, p.y};
    if (kind == 0) eng::Input::Press(at);
    if (kind == 1) eng::Input::MoveTo(at);
    if (kind == 2) eng::Input::Release(at);
}

void Monkey::StartGesture() {
    const float draw = Uniform(0, 1);
    const bool aimed = Uniform(0, 1) < kAimedShare;
    if (draw < 0.5f) {
        gesture_ = Gesture::Tap;
        at_ = aimed ? AimedPoint() : RandomPoint();
        framesLeft_ = std::uniform_int_distribution<int>(0, 2)(rng_);
    } else if (draw < 0.85f) {
        // Drags steer the squad and scroll the shop: a steady sweep in one direction, half of
        // them short swipes that move the shop's row by a skin or two.
        gesture_ = Gesture::Drag;
        at_ = RandomPoint();
        const bool swipe = Uniform(0, 1) < 0.5f;
        const float angle = Uniform(0, 6.2831853f);
        const float speed = swipe ? Uniform(1, 8) : Uniform(2, 40);
        velocity_ = {std::cos(angle) * speed, std::sin(angle) * speed};
        framesLeft_ = std::uniform_int_distribution<int>(5, swipe ? 20 : 120)(rng_);
    } else {
        gesture_ = Gesture::Hold;
        at_ = aimed ? AimedPoint() : RandomPoint();
        framesLeft_ = std::uniform_int_distribution<int>(20, 90)(rng_);
    }
    Send(0, at_);
}

void Monkey::Feed() {
    ++frame_;
    if (sent_ >= budget_) return;
    if (gesture_ == Gesture::None) {
        if (framesLeft_-- > 0) return;
        StartGesture();
        if (framesLeft_ > 0) return;
    } else if (--framesLeft_ > 0) {
        if (gesture_ == Gesture::Drag) {
            // Up to four moves a frame, as a fast finger reports; more while behind an even
            // spread of the events, so that a run of long holds cannot leave events unsent.
            const bool behind =
                static_cast<double>(sent_) * framesPerEvent_ < static_cast<double>(frame_);
            const int moves = std::uniform_int_distribution<int>(1, behind ? 8 : 4)(rng_);
            for (int i = 0; i < moves; ++i) {
                at_.x += velocity_.x / static_cast<float>(moves);
                at_.y += velocity_.y / static_cast<float>(moves);
                Send(1, at_);
            }
        }
        return;
    }
    Send(2, at_);
    gesture_ = Gesture::None;
    // Pausing while ahead of an even spread keeps the events going until the run's end.
    const double ahead = static_cast<double>(sent_) * framesPerEvent_ - static_cast<double>(frame_);
    framesLeft_ =
        static_cast<int>(std::max(0.0, ahead)) + std::uniform_int_distribution<int>(0, 6)(rng_);
}

void Monkey::NoteScreen(const std::string& name) {
    if (!name.empty()) screens_.insert(name);
    // The advertisement overlay is no screen of the director's; look for its buttons now and
    // then (a walk over every widget).
    if (frame_ % kOverlayLookEvery == 0 &&
        (eng::ui::LocateWidget("AdClose") || eng::ui::LocateWidget("AdSkip")))
        screens_.insert("Advertisement");
}

std::string Monkey::Summary() const {
    std::string text = "monkey: seed " + std::to_string(seed_) + ", " + std::to_string(sent_) +
                       " events, screens seen:";
    for (const std::string& s : screens_)
        text += " " + s;
    return text;
}

}  // namespace app
