/*
 * Files each enemy kind's JSON section by type, so a lookup returns that node or an absent one.
 */
#include "game/data/enemy_properties_loader.h"

SCR_EnemyPropertiesLoader::SCR_EnemyPropertiesLoader(const eng::JsonNode& data) {
    if (data == nullptr) return;
    for (const EnemyKind& kind : ENEMY_KINDS)
        properties[kind.type] = data[kind.section];
}

eng::JsonNode SCR_EnemyPropertiesLoader::GetProperties(EnemyType type) const {
    auto it = properties.find(type);
    return it == properties.end() ? eng::JsonNode() : it->second;
}
