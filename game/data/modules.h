#pragma once
// The module registry: the game's progress and data tables as six modules, rebuilt from the
// data files and the preference store each time the scene is created (the game flow calls
// InitModules in its creation step). Every other part fetches a module by type:
//
//   auto levels = SCR_Modules::GetModule<SCR_LevelManager>();   // null when not registered
//
// Modules are shared: one fetched before a reload stays alive and keeps working on its own
// data, but is no longer the registered one; fetch again after a reload. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "engine/json/json.h"

class SCR_BaseModule {
  public:
    virtual ~SCR_BaseModule() = default;
};

class SCR_Modules {
  public:
    // The raw data of each module, by module type: a parsed JSON node or a plain text.
    using ModuleData = std::map<std::type_index, std::variant<eng::JsonNode, std::string>>;

    // Reads the four data files and registers, in order: SCR_LevelManager,
    // SCR_DifficultManager, SCR_AnimationLoader, SCR_EnemyPropertiesLoader, SCR_Inventory,
    // SCR_ItemLoader. The previous modules are dropped.
    static void InitModules();
    static ModuleData LoadModuleData();

    // Stores under T the root node of the JSON file at `path`, or its child under `keyInNode`.
    // A file that is missing or not valid JSON is reported and stores nothing.
    template <class T>
    static void AddDataJsonNode(ModuleData& source, std::string_view path,
                                std::optional<std::string_view> keyInNode) {
        if (auto node = LoadJson(path, keyInNode)) source[typeid(T)] = std::move(*node);
    }
    // Stores under T the text of the file at `path`; a missing file is reported and stores
    // nothing.
    template <class T>
    static void AddDataText(ModuleData& source, std::string_view path) {
        if (auto text = LoadTextData(path)) source[typeid(T)] = std::move(*text);
    }

    template <class T>
    static bool HasModule() {
        return modules.count(typeid(T)) != 0;
    }
    template <class T>
    static std::shared_ptr<T> GetModule() {
        auto it = modules.find(typeid(T));
        return it == modules.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // Drops every module (tests; the game only ever replaces them).
    static void Clear() { modules.clear(); }
    static bool Empty() { return modules.empty(); }

  private:
    static std::optional<eng::JsonNode> LoadJson(std::string_view path,
                                                 std::optional<std::string_view> keyInNode);
    static std::optional<std::string> LoadTextData(std::string_view path);
    template <class T, class... Args>
    static void Register(Args&&... args) {
        modules[typeid(T)] = std::make_shared<T>(std::forward<Args>(args)...);
    }

    inline static std::map<std::type_index, std::shared_ptr<SCR_BaseModule>> modules;
};
