/*
 * Keeps the process's current preference store in a single slot and implements the in-memory
 * store, a map from key to an int or a text. A read of the wrong kind converts the value where it
 * can, else gives the default, and logs the mismatch once per key. Writes and deletes clear that
 * record, while loads from disk leave it, so a repair made while loading stays marked until the
 * game writes the key. SetPrefs destroys the store it replaces, so a reference from Prefs must not
 * be kept across it.
 */
#include "engine/store/store.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/log/log.h"
#include "engine/statics/statics.h"

namespace eng {
namespace {

// Built on first call, so it is ready even during another file's static initialisation. The slot
// is never left null: SetPrefs and the registrar's reset both put a memory store there.
std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    return store;
}

// A store of another class gives a null cast and so counts as not at start, even when it holds no
// keys.
bool EmptyMemoryStore() {
    const auto* memory = dynamic_cast<const MemoryPrefStore*>(Current().get());
    return memory && memory->AllValues().empty();
}

// A unique_ptr cannot be copied, so StaticVar could not save its first value; the reset makes a
// new store instead.
const StaticsOwner kStatics{
    StaticWith(
        StaticKind::Setup, "eng::Current()::store", "an empty store in memory",
        "the preference store, opened at start",
        [] { Current() = std::make_unique<MemoryPrefStore>(); }, EmptyMemoryStore),
};

constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

int ClampToInt(long long value) {
    return static_cast<int>(value < kIntMin ? kIntMin : value > kIntMax ? kIntMax : value);
}

// Toward zero, then to the nearest end of the int range; infinities go to their end.
int NumberToInt(double value) {
    // The range is tested before the cast, because casting a double outside int's range is
    // undefined. NaN fails both tests, so callers must rule it out first.
    if (value >= static_cast<double>(kIntMax)) return static_cast<int>(kIntMax);
    if (value <= static_cast<double>(kIntMin)) return static_cast<int>(kIntMin);
    return static_cast<int>(value);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A text that spells a number, as the int the store would have kept: "500", " -3 ", "+7",
// "12.9" (12), "1e3", "3000000000" (the int range's end). Anything else is no number.
std::optional<int> IntFromText(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    // from_chars takes no leading plus. "+-5" keeps its plus, so that it is refused rather than
    // read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    long long whole = 0;
    // The number must fill the text: "12.9" stops at the point and goes on to strtod. On overflow
    // from_chars still moves past all the digits, so the sign alone picks the end of the range.
    auto [wholeEnd, wholeError] = std::from_chars(text.data(), end, whole);
    if (wholeEnd == end && wholeError == std::errc()) return ClampToInt(whole);
    if (wholeEnd == end && wholeError == std::errc::result_out_of_range)
        return text.front() == '-' ? static_cast<int>(kIntMin) : static_cast<int>(kIntMax);
    // The C locale's reading (the game never sets another); past any double, strtod gives an
    // infinity of the text's sign, which goes to that end of the range.
    const std::string copy(text);
    char* numberEnd = nullptr;
    const double number = std::strtod(copy.c_str(), &numberEnd);
    // Comparing with the copy's full size also refuses a text with a zero byte inside, where
    // strtod stops early. strtod accepts "nan", hence the second test.
    if (numberEnd != copy.c_str() + copy.size() || std::isnan(number)) return std::nullopt;
    return NumberToInt(number);
}

// A stored text as one short line of the log: quoted, control characters escaped, cut after
// 40 bytes (at a character's start).
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string out = "\"";
    size_t shown = text.size();
    if (shown > kShown) {
        shown = kShown;
        // UTF-8 continuation bytes look like 10xxxxxx. With a two-byte character at bytes 39 and
        // 40, the cut moves from 40 back to 39 and drops it whole.
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80)
            --shown;
    }
    for (char c : text.substr(0, shown)) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr const char* kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    out += shown < text.size() ? "\"..." : "\"";
    return out;
}

}  // namespace

const char* StoreStateName(StoreState state) {
    switch (state) {
        case StoreState::Saving:
            return "saving";
        case StoreState::DiskFull:
            return "diskFull";
        case StoreState::WriteFailing:
            return "writeFailing";
        case StoreState::ReadOnly:
            return "readOnly";
        case StoreState::OtherGame:
            return "otherGame";
        case StoreState::Unreadable:
            return "unreadable";
    }
    return "unknown";
}

void MemoryPrefStore::Report(std::string_view key, std::string_view found, std::string_view readAs,
                             bool replaced) const {
    // Marking the key comes before building the line, so repeated reads log nothing more. The set
    // is mutable because const reads get here.
    if (!reported_.insert(std::string(key)).second) return;
    const std::string line = "Preference " + Quoted(key) + " holds " + std::string(found) +
                             "; read as " + std::string(readAs);
    if (replaced)
        LogError(line);
    else
        LogMessage(line);
}

int MemoryPrefStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    const std::string& text = std::get<std::string>(it->second);
    const std::optional<int> number = IntFromText(text);
    const int result = number.value_or(def);
    // The message is an error unless the number spells the same text again: "500" does, but "12.9"
    // gives 12 and " 500 " gives "500". The stored text itself is left alone.
    Report(key, "the text " + Quoted(text) + " where a number belongs", std::to_string(result),
           !number || std::to_string(*number) != text);
    return result;
}

void MemoryPrefStore::Forget(std::string_view key) {
    auto it = reported_.find(key);
    if (it != reported_.end()) reported_.erase(it);
}

void MemoryPrefStore::SetInt(std::string_view key, int value) {
    Forget(key);
    values_.insert_or_assign(std::string(key), value);
}

// Unlike GetInt, this converts nothing: a stored 5 reads as the default, not as "5".
std::string MemoryPrefStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    Report(key, "the number " + std::to_string(std::get<int>(it->second)) + " where a text belongs",
           Quoted(def), true);
    return std::string(def);
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    Forget(key);
    values_.insert_or_assign(std::string(key), std::string(value));
}

// The kind counts too, so 5 does not match "5". A reported key never matches: if 3000000000 on
// disk was loaded as 2147483647, setting 2147483647 must still reach the disk, and SqlitePrefStore
// skips writes of values held here.
bool MemoryPrefStore::Holds(std::string_view key, const Value& value) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second == value && !reported_.contains(key);
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
    Forget(key);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::LoadWhole(std::string_view key, long long value) {
    const int kept = ClampToInt(value);
    values_.insert_or_assign(std::string(key), kept);
    if (kept != value)
        Report(key, std::to_string(value) + ", beyond the range of a whole number",
               std::to_string(kept), true);
}

void MemoryPrefStore::LoadNumber(std::string_view key, double value) {
    if (std::isnan(value)) {
        // With the key gone, every read gives the caller's own default.
        values_.erase(std::string(key));
        Report(key, "a number that is not a number", "the default", true);
        return;
    }
    const int kept = NumberToInt(value);
    values_.insert_or_assign(std::string(key), kept);
    // 3.0 loads as 3 without a report; 12.9 is kept as 12 and reported.
    if (static_cast<double>(kept) != value) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.10g", value);
        Report(key, std::string(shown) + ", not a whole number in range", std::to_string(kept),
               true);
    }
}

// A text loaded where an int belongs is reported only when GetInt reads it.
void MemoryPrefStore::LoadText(std::string_view key, std::string_view text) {
    values_.insert_or_assign(std::string(key), std::string(text));
}

PrefStore& Prefs() {
    return *Current();
}

// Null installs an empty memory store. OpenPrefs uses this to close the old store, and free its
// lock, before opening the next.
void SetPrefs(std::unique_ptr<PrefStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

void FinishPrefs() {
    PrefStore& store = Prefs();
    // The SQLite store also returns true once it has settled on saving nothing, which it logged at
    // that time. Status is read after the try, so it counts what is still waiting.
    if (store.Flush()) return;
    const StoreStatus status = store.Status();
    LogError("Progress could not be saved before the game closed (" + status.reason +
             "): " + std::to_string(status.unsaved) +
             (status.unsaved == 1 ? " change is" : " changes are") + " lost");
}

// An empty variable counts as unset. With neither set, the folder is relative to the working
// directory.
std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "duskpatrol";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local/share/duskpatrol";
    return std::filesystem::path("duskpatrol-data");
}

}  // namespace eng
