/*
 * Reads the data files into a map keyed by module type, then builds each module from its own entry
 * and puts it in the registry. A file that could not be read leaves no entry, and the module is
 * still registered, with a null node or no text to work from. So a failed read shows up as an
 * error in the log and an empty module, not as a missing one. The registry is also declared to the
 * engine's statics, with Clear and Empty as its reset and its check.
 */
#include "game/data/modules.h"

#include "engine/log/log.h"
#include "engine/statics/statics.h"
#include "game/data/animation_loader.h"
#include "game/data/difficult_manager.h"
#include "game/data/enemy_properties_loader.h"
#include "game/data/game_data.h"
#include "game/data/item_loader.h"
#include "game/data/progress.h"

namespace {

// Gives a default node both when nothing was stored for T and when the entry holds text instead of
// JSON, so a constructor needs no separate failure path.
template <class T>
eng::JsonNode JsonOf(const SCR_Modules::ModuleData& data) {
    auto it = data.find(typeid(T));
    if (it == data.end()) return {};
    const auto* node = std::get_if<eng::JsonNode>(&it->second);
    return node ? *node : eng::JsonNode();
}

// Unlike JsonOf, this keeps "no file" (nullopt) apart from "an empty file" (an empty string).
template <class T>
std::optional<std::string> TextOf(const SCR_Modules::ModuleData& data) {
    auto it = data.find(typeid(T));
    if (it == data.end()) return std::nullopt;
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

std::optional<eng::JsonNode> SCR_Modules::LoadJson(std::string_view path,
                                                   std::optional<std::string_view> keyInNode) {
    std::string error;
    std::optional<eng::JsonNode> root = ReadDataJson(path, &error);
    if (!root) {
        eng::LogError(error);
        return std::nullopt;
    }
    // Only a missing key is skipped; an empty key is looked up like any other.
    return keyInNode ? (*root)[*keyInNode] : *root;
}

std::optional<std::string> SCR_Modules::LoadTextData(std::string_view path) {
    std::string error;
    std::optional<std::string> text = ReadDataText(path, &error);
    if (!text) eng::LogError(error);
    return text;
}

// The type used here must be the one InitModules asks for, since it is the key that joins a file
// to its module.
SCR_Modules::ModuleData SCR_Modules::LoadModuleData() {
    ModuleData data;
    AddDataJsonNode<SCR_DifficultManager>(data, DIFFICULTS_PATH, "DIFFICULT");
    AddDataText<SCR_AnimationLoader>(data, CHARACTER_DATAS_PATH);
    AddDataJsonNode<SCR_EnemyPropertiesLoader>(data, ENEMIES_PATH, std::nullopt);
    AddDataJsonNode<SCR_ItemLoader>(data, ITEM_SHOP_PATH, std::nullopt);
    return data;
}

void SCR_Modules::InitModules() {
    // The files are read before the old registry is dropped. From the next line on, a constructor
    // that fetches another module can find only those registered above it.
    const ModuleData data = LoadModuleData();
    modules = {};
    Register<SCR_LevelManager>();
    Register<SCR_DifficultManager>(JsonOf<SCR_DifficultManager>(data));
    // Without its text the character list is empty (the missing file was reported).
    Register<SCR_AnimationLoader>(TextOf<SCR_AnimationLoader>(data));
    Register<SCR_EnemyPropertiesLoader>(JsonOf<SCR_EnemyPropertiesLoader>(data));
    Register<SCR_Inventory>();
    Register<SCR_ItemLoader>(JsonOf<SCR_ItemLoader>(data));
}

namespace {
const eng::StaticsOwner kStatics{
    eng::StaticWith(eng::StaticKind::Play, "SCR_Modules::modules", "empty",
                    "the registry lives on; each new game flow makes every module anew",
                    SCR_Modules::Clear, SCR_Modules::Empty, eng::OnReload::Renewed),
};
}  // namespace
