#include "scene/world_report.h"

#include "engine/core/game_object.h"
#include "game/core/pool.h"
#include "game/ui/ui_director.h"
#include "game/ui/ui_play.h"
#include "scene/weapon_templates.h"
#include "scene/world_templates.h"

namespace game {
namespace {

// Copies of a template in use, read from the pool's entries so a report makes no entry.
int InUse(const eng::Prefab& prefab) {
    int n = 0;
    for (const PoolEntry& entry : SCR_Pool::Entries()) {
        if (entry.templateObject != &prefab) continue;
        for (const auto& ref : entry.list)
            if (ref.Get() && ref->ActiveSelf()) ++n;
    }
    return n;
}

}  // namespace

void FillWorldReport(nlohmann::json& report) {
    const SCR_UIPlay* play = SCR_UIDirector::PlayState();
    report["runCoins"] = play ? play->ingameCoin : 0;
    report["coinsOnField"] = InUse(CoinTemplate());
    report["bullets"] = InUse(BulletTemplate());
}

}  // namespace game
