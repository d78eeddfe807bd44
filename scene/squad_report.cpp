/*
 * Writes a snapshot of the squad, the strays and the finding arrows into the run report. Squad
 * data comes from the spawner's lists, arrow data from the pool, and neither is changed.
 */
#include "scene/squad_report.h"

#include "engine/core/game_object.h"
#include "game/core/pool.h"
#include "game/squad/player.h"
#include "game/squad/player_sub_spawner.h"
#include "game/squad/rescue.h"
#include "scene/squad_templates.h"

namespace game {

void FillSquadReport(nlohmann::json& report) {
    // Without a spawner the counts are 0 and both lists stay empty, yet their keys are still
    // written, so a reader finds the same fields either way.
    const SCR_PlayerSubSpawner* squad = SCR_PlayerSubSpawner::Instance();
    report["squad"] = squad ? squad->players.size() : 0;
    report["strays"] = squad ? squad->unFolloweryet.size() : 0;
    report["dead"] = squad ? squad->died.size() : 0;
    nlohmann::json members = nlohmann::json::array();
    nlohmann::json strays = nlohmann::json::array();
    if (squad) {
        for (const SCR_Player* p : squad->players) {
            const eng::Vec3 at = p->GetTransform().Position();
            members.push_back(
                {{"x", at.x}, {"z", at.z}, {"speedX", p->speedX}, {"speedZ", p->speedZ}});
        }
        for (const SCR_Player* p : squad->unFolloweryet) {
            const eng::Vec3 at = p->GetTransform().Position();
            strays.push_back({{"x", at.x}, {"z", at.z}});
        }
    }
    report["members"] = members;
    report["strayPlaces"] = strays;

    nlohmann::json arrows = nlohmann::json::array();
    // Read from the pool's entries, so a report never makes an entry of its own.
    for (const PoolEntry& entry : SCR_Pool::Entries()) {
        // Entries are matched by the template's address, which works because FindingArrowTemplate
        // returns the same static object at every call.
        if (entry.templateObject != &FindingArrowTemplate()) continue;
        for (const auto& ref : entry.list) {
            const eng::GameObject* object = ref.Get();
            const SCR_FindingArrow* arrow =
                object ? object->GetComponent<SCR_FindingArrow>() : nullptr;
            // Passes over objects that are gone, inactive ones and arrows without a target, whose
            // position could not be read below.
            if (!arrow || !object->ActiveSelf() || !arrow->Target()) continue;
            const eng::Transform& t = object->GetTransform();
            const eng::Vec3 target = arrow->Target()->GetTransform().Position();
            const eng::GameObject* picture = arrow->sprite.Get();
            arrows.push_back({{"x", t.Position().x},
                              {"z", t.Position().z},
                              {"angle", t.LocalEulerAngles().z},
                              {"shown", picture && picture->ActiveSelf()},
                              {"targetX", target.x},
                              {"targetZ", target.z}});
        }
    }
    report["arrows"] = arrows;
}

}  // namespace game
