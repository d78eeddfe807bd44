/*
 * Tracks the squad's peak size during play and writes a finished run's figures into labels. The
 * watch must keep its figure after play stops, since the summary reads it when the result panel
 * opens.
 */
#include "game/ui/run_summary.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/ui/widgets.h"
#include "game/core/gameplay.h"
#include "game/services/facebook_manager.h"
#include "game/squad/player_sub_spawner.h"
#include "game/ui/progress_bar.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"

void SCR_SquadWatch::Update() {
    if (SCR_Gameplay::State != GameState::PLAYING) return;
    // The run number, not the state, marks a new run, so returning to PLAYING within the same run
    // keeps the peak.
    if (run_ != SCR_Gameplay::runs) {
        run_ = SCR_Gameplay::runs;
        largestSquad = 0;
    }
    if (const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance())
        largestSquad = std::max(largestSquad, static_cast<int>(squad->players.size()));
}

namespace {

void Show(const eng::Ref<eng::ui::Text>& ref, std::string text) {
    if (eng::ui::Text* label = ref.Get()) label->text = std::move(text);
}

}  // namespace

void SCR_RunSummary::OnEnable() {
    const SCR_ProgressBar* bar = progressBar.Get();
    // The cast drops any fraction of the count.
    Show(killsText, std::to_string(bar ? static_cast<int>(bar->currentNumber) : 0));
    const SCR_UIPlay* play = SCR_UIDirector::PlayState();
    Show(coinsText, std::to_string(play ? play->ingameCoin : 0));
    const auto length = std::chrono::duration<double>(SCR_FacebookManager::clock() -
                                                      SCR_FacebookManager::startTime);
    Show(timeText, FormatTime(length.count()));
    const SCR_SquadWatch* watch = squadWatch.Get();
    // The leader counts as one, even with no watch linked or nothing recorded.
    Show(squadText, std::to_string(watch ? std::max(1, watch->largestSquad) : 1));
}

std::string SCR_RunSummary::FormatTime(double seconds) {
    // 125.9 becomes 125, shown as "2:05". Minutes are not carried into hours, and seconds below 10
    // get a leading zero.
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    const long long s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}
