// The character list: any "Datas/CharacterDatas" text gives each name once, in order, and every
// lookup falls back to the default set. Frames come from the game's own resource folder.
#include <set>

#include "engine/resources/resources.h"
#include "game/data/animation_loader.h"
#include "game/data/data_check.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rooted = (eng::SetResourceRoot(DUSK_RESOURCES_DIR), true);
    (void)rooted;
    fuzz::QuietLog();
    fuzz::CheckOneLineEach(CheckCharacterDatasData(fuzz::Text(data, size)));
    SCR_AnimationLoader loader{std::string(fuzz::Text(data, size))};
    std::set<std::string> seen;
    for (const std::string& name : loader.characterName) {
        if (!seen.insert(name).second || !loader.characterAnims.count(name)) __builtin_trap();
        volatile const eng::Sprite* icon = loader.GetIcon(name);
        (void)icon;
    }
    volatile size_t frames = loader.GetCharacter("\x01none").idle.size();
    (void)frames;
    return 0;
}
