// The preference store in the browser: the page's localStorage, one item per key.
//
// Item names are the store's keys behind the game's prefix ("duskpatrol.Coins"), so the game's
// items stand apart from anything else the site keeps. An item's value is its JSON text: a
// number for an int, a quoted string for a text, so the kind survives a reload. All items are
// read into memory when the store opens; every Set writes its item at once, and the browser
// keeps it across reloads.
//
// A storage that refuses writes (private browsing, a full quota) is reported with one error
// line the first time; the game plays on with its values in memory.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/log.h"
#include "engine/store/store.h"

namespace eng {
namespace {

constexpr const char* kItemPrefix = "duskpatrol.";

// Every item under the prefix as one JSON object of name (without the prefix) to item text;
// "{}" when the page has no usable storage. The caller frees the result.
// clang-format off
EM_JS(char*, DuskReadStorage, (const char* prefix), {
    var start = UTF8ToString(prefix);
    var items = {};
    try {
        var storage = window.localStorage;
        for (var i = 0; i < storage.length; i++) {
            var name = storage.key(i);
            if (name && name.indexOf(start) === 0) items[name.substring(start.length)] = storage.getItem(name);
        }
    } catch (e) {
        items = {};
    }
    var text = JSON.stringify(items);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Writes (or, for a null value, removes) one item. Returns 0 on success, else a new string
// with the browser's reason, which the caller frees.
EM_JS(char*, DuskWriteStorage, (const char* name, const char* value), {
    try {
        var storage = window.localStorage;
        if (value) storage.setItem(UTF8ToString(name), UTF8ToString(value));
        else storage.removeItem(UTF8ToString(name));
        return 0;
    } catch (e) {
        var reason = String((e && e.name) || e);
        var size = lengthBytesUTF8(reason) + 1;
        var copy = _malloc(size);
        stringToUTF8(reason, copy, size);
        return copy;
    }
});
// clang-format on

std::string TakeString(char* text) {
    std::string result = text ? text : "";
    free(text);
    return result;
}

class LocalStoragePrefStore : public PrefStore {
  public:
    LocalStoragePrefStore() { Load(); }

    int GetInt(std::string_view key, int def) const override { return memory_.GetInt(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return memory_.GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }

    void SetInt(std::string_view key, int value) override {
        memory_.SetInt(key, value);
        Write(key, nlohmann::json(value).dump());
    }
    void SetString(std::string_view key, std::string_view value) override {
        memory_.SetString(key, value);
        Write(key, nlohmann::json(std::string(value)).dump());
    }
    void DeleteKey(std::string_view key) override {
        memory_.DeleteKey(key);
        Write(key, std::nullopt);
    }

  private:
    void Load() {
        auto items =
            nlohmann::json::parse(TakeString(DuskReadStorage(kItemPrefix)), nullptr, false);
        if (!items.is_object()) return;
        for (const auto& [key, text] : items.items()) {
            if (!text.is_string()) continue;
            auto value = nlohmann::json::parse(text.get<std::string>(), nullptr, false);
            // Ints are kept as they were written; anything else numeric is not ours.
            if (value.is_number_integer())
                memory_.SetInt(key, value.get<int>());
            else if (value.is_string())
                memory_.SetString(key, value.get<std::string>());
        }
    }

    void Write(std::string_view key, const std::optional<std::string>& text) {
        const std::string name = kItemPrefix + std::string(key);
        std::string reason =
            TakeString(DuskWriteStorage(name.c_str(), text ? text->c_str() : nullptr));
        if (reason.empty() || reported_) return;
        reported_ = true;
        LogError("the browser's storage refused to save progress (" + reason +
                 "); this session's progress stays in memory only");
    }

    MemoryPrefStore memory_;
    bool reported_ = false;
};

}  // namespace

void OpenPrefs(const std::filesystem::path&) {
    SetPrefs(std::make_unique<LocalStoragePrefStore>());
}

}  // namespace eng
