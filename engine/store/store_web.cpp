// The preference store in the browser: the page's localStorage, one item per key.
//
// Item names are the store's keys behind the game's prefix ("duskpatrol.Coins"), so the game's
// items stand apart from anything else the site keeps. An item's value is its JSON text: a
// number for an int, a quoted string for a text, so the kind survives a reload. All items are
// read into memory when the store opens; every Set writes its item at once, and the browser
// keeps it across reloads.
//
// Two tabs of the game share one localStorage, so only one of them may write. A heartbeat item
// kOwnerItem, renewed every two seconds and given back when the page goes, names the writing
// tab: a tab that finds another's fresh heartbeat at start plays read-only at once. Where the
// browser has Web Locks (every page served over https or from this machine) the writing tab also
// takes the lock kTabLock, held until the page goes, and the lock has the last word: a tab that
// cannot get it within a few seconds (a reloading tab's last page may still be letting go)
// stops writing and gives the heartbeat back. Before each write a tab checks it still writes.
//
// A storage that refuses a write (a full quota, private browsing) keeps the changes waiting and
// tries again after a pause that doubles up to 8 s, as the desktop store does; the log says so
// once. A storage that cannot be read at all plays on defaults and writes nothing.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/store/store.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kItemPrefix = "duskpatrol.";
constexpr const char* kTabLock = "duskpatrol.store";
// Outside the prefix, so the store never reads it as a value.
constexpr const char* kOwnerItem = "duskpatrol-writer";
constexpr Clock::duration kFirstPause = std::chrono::milliseconds(500);
constexpr Clock::duration kMaxPause = std::chrono::seconds(8);

// Every item under the prefix as one JSON object of name (without the prefix) to item text;
// null when the page's storage cannot be read. The caller frees the result.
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
        items = null;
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

// Claims the storage for this tab: 1 when this tab writes, 2 when another tab does. The
// heartbeat gives the answer at once; where Web Locks exist, the lock then has the last word
// (DuskTabState), and a tab that does not get it gives the heartbeat back.
EM_JS(int, DuskClaimTab, (const char* lockName, const char* ownerItem), {
    var tab = { lock: 'none', owner: false, item: UTF8ToString(ownerItem),
                id: Math.random().toString(36).slice(2) + Date.now().toString(36) };
    Module.duskTab = tab;
    tab.read = function () {
        try { return JSON.parse(window.localStorage.getItem(tab.item) || 'null'); } catch (e) { return null; }
    };
    var other = tab.read();
    if (other && other.id !== tab.id && Date.now() - other.beat < 10000) return 2;
    tab.owner = true;
    var beat = function () {
        var now = tab.read();
        if (!tab.owner || (now && now.id !== tab.id)) return;
        try { window.localStorage.setItem(tab.item, JSON.stringify({ id: tab.id, beat: Date.now() })); } catch (e) {}
    };
    var giveBack = function () {
        var now = tab.read();
        try { if (now && now.id === tab.id) window.localStorage.removeItem(tab.item); } catch (e) {}
    };
    beat();
    setInterval(beat, 2000);
    window.addEventListener('pagehide', giveBack);
    if (navigator.locks && navigator.locks.request) {
        var name = UTF8ToString(lockName);
        tab.lock = 'pending';
        var hold = function (lock) {
            if (!lock) return null;
            tab.lock = 'held';
            return new Promise(function () {});  // held for as long as the page lives
        };
        var lost = function () {
            if (tab.lock !== 'pending') return;
            tab.lock = 'lost';
            tab.owner = false;
            giveBack();
        };
        navigator.locks.request(name, { ifAvailable: true }, function (lock) {
            if (lock) return hold(lock);
            // Taken: by another tab, or by this tab's last page still letting go of it.
            var wait = new AbortController();
            setTimeout(function () { wait.abort(); }, 3000);
            navigator.locks.request(name, { signal: wait.signal }, hold).catch(lost);
            return null;
        }).catch(lost);
    }
    return 1;
});

// Whether this tab still writes: 1 yes, 2 no. Held by the lock, yes; without one (none in this
// browser, or not answered yet), while the heartbeat names this tab.
EM_JS(int, DuskTabState, (), {
    var tab = Module.duskTab;
    if (!tab) return 1;
    if (!tab.owner || tab.lock === 'lost') return 2;
    if (tab.lock === 'held') return 1;
    var now = tab.read();
    return !now || now.id === tab.id ? 1 : 2;
});
// clang-format on

std::string TakeString(char* text) {
    std::string result = text ? text : "";
    free(text);
    return result;
}

class LocalStoragePrefStore : public PrefStore {
  public:
    void Open();

    int GetInt(std::string_view key, int def) const override { return memory_.GetInt(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return memory_.GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }

    void SetInt(std::string_view key, int value) override {
        memory_.SetInt(key, value);
        Queue(key, nlohmann::json(value).dump());
    }
    void SetString(std::string_view key, std::string_view value) override {
        memory_.SetString(key, value);
        Queue(key, nlohmann::json(std::string(value)).dump());
    }
    void DeleteKey(std::string_view key) override {
        memory_.DeleteKey(key);
        Queue(key, std::nullopt);
    }

    StoreState State() const override { return state_; }
    StoreStatus Status() const override { return {state_, reason_, unsaved_.size()}; }
    void Poll() override;
    bool Flush() override;

  private:
    using Item = std::optional<std::string>;  // none: the item is removed

    void Load(const nlohmann::json& items);
    void Queue(std::string_view key, Item text);
    bool StillWriter();
    void TryWrite();
    void Settle(StoreState state, const std::string& reason, const std::string& line);

    MemoryPrefStore memory_;
    std::map<std::string, Item, std::less<>> unsaved_;
    StoreState state_ = StoreState::Saving;
    std::string reason_;
    bool saves_ = true;
    Clock::time_point nextTry_{};
    Clock::time_point nextTabCheck_{};
    std::set<StoreState> reported_;  // troubles the log has told of
    bool recoveryReported_ = false;
    Clock::duration pause_{};
};

void LocalStoragePrefStore::Open() {
    auto items = nlohmann::json::parse(TakeString(DuskReadStorage(kItemPrefix)), nullptr, false);
    if (!items.is_object()) {
        Settle(StoreState::Unreadable, "the storage is not available",
               "the browser's storage cannot be read; the game starts on defaults and saves "
               "nothing this session");
        return;
    }
    Load(items);
    if (DuskClaimTab(kTabLock, kOwnerItem) != 1) StillWriter();
}

void LocalStoragePrefStore::Load(const nlohmann::json& items) {
    for (const auto& [key, item] : items.items()) {
        if (!item.is_string()) continue;
        const std::string text = item.get<std::string>();
        const auto value = nlohmann::json::parse(text, nullptr, false);
        // Ints are kept as they were written; any other form is read as soundly as it can be.
        if (value.is_number_unsigned())
            memory_.LoadWhole(key,
                              static_cast<long long>(std::min<uint64_t>(
                                  value.get<uint64_t>(),
                                  static_cast<uint64_t>(std::numeric_limits<long long>::max()))));
        else if (value.is_number_integer())
            memory_.LoadWhole(key, value.get<long long>());
        else if (value.is_number_float())
            memory_.LoadNumber(key, value.get<double>());
        else if (value.is_string())
            memory_.LoadText(key, value.get<std::string>());
        else
            memory_.LoadText(key, text);
    }
}

// Settles the session on writing nothing once another tab is found to be the one that writes.
bool LocalStoragePrefStore::StillWriter() {
    if (!saves_) return false;
    if (DuskTabState() == 1) return true;
    Settle(StoreState::OtherGame, "another tab holds the storage",
           "the game is open in another tab of this browser; progress is read from it, but "
           "nothing is saved in this one");
    return false;
}

void LocalStoragePrefStore::Queue(std::string_view key, Item text) {
    if (!saves_) return;
    unsaved_.insert_or_assign(std::string(key), std::move(text));
    if (state_ == StoreState::Saving || Clock::now() >= nextTry_) TryWrite();
}

void LocalStoragePrefStore::TryWrite() {
    if (!StillWriter()) return;
    while (!unsaved_.empty()) {
        const auto first = unsaved_.begin();
        const std::string name = kItemPrefix + first->first;
        std::string reason = TakeString(
            DuskWriteStorage(name.c_str(), first->second ? first->second->c_str() : nullptr));
        if (!reason.empty()) {
            const StoreState state =
                reason == "QuotaExceededError" ? StoreState::DiskFull : StoreState::WriteFailing;
            // Said once a session for each kind of trouble; the banner shows each turn.
            if (state != state_ && reported_.insert(state).second)
                LogError("the browser's storage refused to save progress (" + reason +
                         "); changes are kept in memory and saved as soon as it takes them");
            state_ = state;
            reason_ = reason;
            pause_ = pause_ == Clock::duration{} ? kFirstPause : std::min(pause_ * 2, kMaxPause);
            nextTry_ = Clock::now() + pause_;
            return;
        }
        unsaved_.erase(first);
    }
    if (state_ != StoreState::Saving && !recoveryReported_) {
        recoveryReported_ = true;
        LogMessage("the browser's storage is saving again; every change kept in memory is in it");
    }
    state_ = StoreState::Saving;
    reason_.clear();
    pause_ = {};
}

void LocalStoragePrefStore::Settle(StoreState state, const std::string& reason,
                                   const std::string& line) {
    LogError(line);
    state_ = state;
    reason_ = reason;
    saves_ = false;
    unsaved_.clear();
}

void LocalStoragePrefStore::Poll() {
    if (!saves_) return;
    const auto now = Clock::now();
    // The lock's answer comes in between frames; a look twice a second shows it soon enough.
    if (now >= nextTabCheck_) {
        nextTabCheck_ = now + std::chrono::milliseconds(500);
        if (!StillWriter()) return;
    }
    if (!unsaved_.empty() && now >= nextTry_) TryWrite();
}

bool LocalStoragePrefStore::Flush() {
    if (saves_ && !unsaved_.empty()) TryWrite();
    return !saves_ || unsaved_.empty();
}

}  // namespace

void OpenPrefs(const std::filesystem::path&, const StoreSettings&) {
    SetPrefs(nullptr);
    auto store = std::make_unique<LocalStoragePrefStore>();
    store->Open();
    SetPrefs(std::move(store));
}

}  // namespace eng
