#pragma once
// The preference store: the player's progress and settings as named ints and texts.
//
// Reads take a default for a key that was never written. Every write is durable when the call
// returns: a process killed right after a Set loses nothing.
//
// A key holds one value of one kind. Writing an int under a key that holds a text (or the other
// way round) replaces it; reading a key as the kind it does not hold gives the default. HasKey
// and DeleteKey see a key whatever its kind.
//
// Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class PrefStore {
  public:
    virtual ~PrefStore() = default;
    virtual int GetInt(std::string_view key, int def) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

// Keeps values for the life of the process only: for tests, and for a game whose store on disk
// could not be opened.
class MemoryPrefStore : public PrefStore {
  public:
    using Value = std::variant<int, std::string>;

    int GetInt(std::string_view key, int def) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view def) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;

    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

  private:
    std::map<std::string, Value, std::less<>> values_;
};

// The process's current store: a MemoryPrefStore until another is set or opened.
PrefStore& Prefs();
void SetPrefs(std::unique_ptr<PrefStore> store);

// Name of the store's file inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

// Opens (creating it if missing) the store file `kPrefsFileName` in `dataDir`, creating the
// folder as needed, and makes it the current store. A store that cannot be used (locked,
// unreadable, corrupt, or a folder that cannot be made) is reported with one error line naming
// the file and the reason; the file is left exactly as it was and the game goes on with a
// MemoryPrefStore on defaults.
void OpenPrefs(const std::filesystem::path& dataDir);

// Desktop and headless: the SQLite store in `file`, or null (reported) when it cannot be used.
std::unique_ptr<PrefStore> OpenSqlitePrefs(const std::filesystem::path& file);

// The user's data folder: $XDG_DATA_HOME/duskpatrol, else ~/.local/share/duskpatrol.
std::filesystem::path DefaultDataDir();

}  // namespace eng
