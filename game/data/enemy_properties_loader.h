#pragma once
// The enemy kinds' numbers from "Datas/Enemies", one section per kind under the name its row in
// the table of kinds gives (game/core/enemy_kinds.h), kept as JSON nodes for the enemies to read.
#include <map>

#include "game/core/enemy_kinds.h"
#include "game/data/modules.h"

class SCR_EnemyPropertiesLoader : public SCR_BaseModule {
  public:
    std::map<EnemyType, eng::JsonNode> properties;

    // `data` is the file's root node, or none. A missing section is filed as an absent node.
    explicit SCR_EnemyPropertiesLoader(const eng::JsonNode& data);
    // The section of `type`; an absent node (equal to none) when there is none, as for RANDOMLY.
    eng::JsonNode GetProperties(EnemyType type) const;
};
