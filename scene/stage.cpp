/*
 * Plays a short script from a component's Update: SetStage stores the name, AddStagePlayer reads
 * it, and the component it adds moves from play to a result screen. The name has to be stored
 * before AddStagePlayer runs, because setting it later adds no component.
 */
#include "scene/stage.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/statics/statics.h"
#include "engine/time/time.h"
#include "game/core/gameplay.h"
#include "game/services/ads_manager.h"
#include "game/ui/result_screens.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

namespace game {
namespace {

std::string stage;

const eng::StaticsOwner kStatics{
    eng::StaticVar(eng::StaticKind::Setup, "game::stage", stage, "\"\" (none)",
                   "the --stage a run was staged at"),
};

}  // namespace

void SetStage(const std::string& name) {
    stage = name;
}

bool IsStage(const std::string& name) {
    // Update treats a name other than "victory" as a lost run, so a name added here needs its own
    // branch there.
    return name == "victory" || name == "rewarded";
}

// Drives the director as a player would, a step at a time.
class StagePlayer : public eng::Component {
  public:
    void Update() {
        const double t = eng::Time::UnscaledNow();
        // The times are compared with the clock itself, not the component's age: one added at 5 s
        // takes its first two steps in successive updates.
        if (step_ == 0 && t > 0.3) {
            SCR_UIDirector::ChangeState(SCR_UIDirector::PlayState());
            ++step_;
        } else if (step_ == 1 && t > 1.0) {
            if (stage == "victory") {
                SCR_UIDirector::PlayState()->AddCoin(7);
                SCR_Gameplay::State = GameState::VICTORY;
                SCR_UIDirector::ChangeState(SCR_UIDirector::VictoryState());
            } else {
                SCR_UIDirector::ChangeState(SCR_UIDirector::GameOverState());
            }
            // A "victory" run ends its script at step 2; "rewarded" stays there, asking each
            // update until an advertisement can be shown, then calls Continue at most once.
            ++step_;
        } else if (step_ == 2 && stage == "rewarded" && SCR_AdsManager::CanShowRewarded()) {
            if (SCR_GameOver* over = SCR_UIDirector::GameOverState()) over->Continue();
            ++step_;
        }
    }

  private:
    int step_ = 0;
};

void AddStagePlayer(eng::GameObject* object) {
    if (IsStage(stage)) object->AddComponent<StagePlayer>();
}

}  // namespace game
