// The enemy kinds' numbers: any "Datas/Enemies" text gives a section (maybe absent) for every
// kind, and reading the keys the enemies read never fails.
#include <cmath>
#include <vector>

#include "engine/json/json.h"
#include "game/core/enemy_kinds.h"
#include "game/data/data_check.h"
#include "game/data/enemy_properties_loader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const eng::JsonNode root = eng::JsonNode::Parse(fuzz::Text(data, size));
    fuzz::CheckOneLineEach(CheckEnemiesData(root));
    SCR_EnemyPropertiesLoader loader(root);
    float sum = 0;
    std::vector<EnemyType> types;
    for (const EnemyKind& kind : ENEMY_KINDS)
        types.push_back(kind.type);
    types.push_back(EnemyType::RANDOMLY);
    for (EnemyType type : types) {
        const eng::JsonNode section = loader.GetProperties(type);
        for (const std::string& key : section.Keys()) {
            if (!std::isfinite(section[key].AsFloat())) __builtin_trap();  // none is endless
            sum += section[key].AsFloat() + static_cast<float>(section[key].AsInt());
        }
    }
    volatile float sink = sum;
    (void)sink;
    return 0;
}
