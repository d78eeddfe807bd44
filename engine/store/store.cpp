#include "engine/store/store.h"

#include <cstdlib>

namespace eng {
namespace {

std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    return store;
}

}  // namespace

int MemoryPrefStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : def;
}

void MemoryPrefStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(def);
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

PrefStore& Prefs() {
    return *Current();
}

void SetPrefs(std::unique_ptr<PrefStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "duskpatrol";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local/share/duskpatrol";
    return std::filesystem::path("duskpatrol-data");
}

}  // namespace eng
