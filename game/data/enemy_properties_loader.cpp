#include "game/data/enemy_properties_loader.h"

SCR_EnemyPropertiesLoader::SCR_EnemyPropertiesLoader(const eng::JsonNode& data) {
    if (data == nullptr) return;
    properties[EnemyType::ZOMBIE] = data["Normal"];
    properties[EnemyType::ZOMBIE_DOG] = data["Dog"];
    properties[EnemyType::ZOMBIE_BOMB] = data["Bomb"];
    properties[EnemyType::DUCK] = data["Duck"];
}

eng::JsonNode SCR_EnemyPropertiesLoader::GetProperties(EnemyType type) const {
    auto it = properties.find(type);
    return it == properties.end() ? eng::JsonNode() : it->second;
}
