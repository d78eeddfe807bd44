#pragma once
// The preference store: the player's progress and settings as named ints and texts.
//
// Reads take a default for a key that was never written, and always give the last value
// written, at once, whatever the disk does: every value lives in memory, and the disk is
// where it is kept between sessions.
//
// A write hands its change over and returns; no frame waits for the disk. On the desktop a
// writer thread puts the changes into the file within a fifth of a second (a killed game keeps
// them from then on) and syncs them to the medium within three quarters of a second. What the
// player must never lose once the game has shown it (a level won, a skin bought) is made
// durable at once with MakeDurable, which waits for it, before the game shows the result.
// When the disk refuses (full, or locked by another program), the change waits in memory with
// every other unsaved one and the whole set is written, in one go, at a later try (the writer
// retries with a growing pause); nothing is dropped while the game runs. A store that could
// not be read at all, that can be read but not written, or whose data folder another copy of
// the game holds, writes nothing for the whole session, so that it never puts defaults or a
// stale copy over the player's progress. Status() says which of these holds, for the game to
// tell the player.
//
// A key holds one value of one kind. Writing an int under a key that holds a text (or the other
// way round) replaces it. A key read as the kind it does not hold reads soundly where it can (a
// text that spells a number, read as an int, gives that number) and otherwise gives the
// default; a value found in the store in the wrong form is reported once by name. HasKey and
// DeleteKey see a key whatever its kind.
//
// Main thread only (the writer thread is the store's own business).
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// What becomes of the player's progress, as the store sees it now.
enum class StoreState {
    Saving,        // every change reaches the disk when it is made
    DiskFull,      // the disk is full: changes wait in memory and are retried
    WriteFailing,  // the disk refuses for another reason (a lock, an I/O error): retried
    ReadOnly,      // read, but the file or its folder cannot be written: nothing is saved
    OtherGame,     // another copy of the game holds the data: read, nothing is saved
    Unreadable,    // could not be read: the game plays on defaults and nothing is saved
};

// The state's name in run reports: "saving", "diskFull", "writeFailing", "readOnly",
// "otherGame", "unreadable".
const char* StoreStateName(StoreState state);

struct StoreStatus {
    StoreState state = StoreState::Saving;
    std::string reason;  // what the disk or the system said; empty while saving
    size_t unsaved = 0;  // changes waiting in memory for the disk
};

class PrefStore {
  public:
    virtual ~PrefStore() = default;
    virtual int GetInt(std::string_view key, int def) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // Cheap enough for every frame.
    virtual StoreState State() const { return StoreState::Saving; }
    virtual StoreStatus Status() const { return {}; }
    // Once a frame: takes what the disk did since the last call into State() and the log, and
    // retries the changes waiting for the disk where the store itself does not.
    virtual void Poll() {}
    // Tries to write every waiting change now, whatever the pause, and waits for that try;
    // true when none is left.
    virtual bool Flush() { return true; }
    // Waits until every change made so far is on the disk for good (synced to the medium, so
    // that neither a killed game nor a power cut loses it): true then. False at once while the
    // store cannot write (the promise is suspended, and State() says why); the changes stay
    // waiting for the disk as usual.
    virtual bool MakeDurable() { return State() == StoreState::Saving && Status().unsaved == 0; }
};

// Keeps values for the life of the process only: for tests, and as the memory every store on
// disk reads from.
class MemoryPrefStore : public PrefStore {
  public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    int GetInt(std::string_view key, int def) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view def) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;

    const Values& AllValues() const { return values_; }
    // Whether the key holds exactly this value, read in its right form.
    bool Holds(std::string_view key, const Value& value) const;

    // Loading from disk: a whole number of any size (past the int range it becomes the nearest
    // end, reported by name), a number with a fraction or beyond any range (toward zero,
    // reported), or a text.
    void LoadWhole(std::string_view key, long long value);
    void LoadNumber(std::string_view key, double value);
    void LoadText(std::string_view key, std::string_view text);

  private:
    // One line per key, the first time its wrong form is read or loaded: an error when the
    // value had to be replaced, a message when it read soundly (a text "500" read as 500). A
    // write of the key clears it.
    void Report(std::string_view key, std::string_view found, std::string_view readAs,
                bool replaced) const;
    void Forget(std::string_view key);

    Values values_;
    mutable std::set<std::string, std::less<>> reported_;
};

// The process's current store: a MemoryPrefStore until another is set or opened.
PrefStore& Prefs();
void SetPrefs(std::unique_ptr<PrefStore> store);

// Name of the store's file inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite3";
// The file a running game holds a lock on, beside the store's file, so that a second copy of
// the game on the same data folder finds it taken and opens the store read-only.
inline constexpr const char* kPrefsLockFileName = "prefs.lock";

struct StoreSettings {
    // How long a store locked by another program is waited for at start before the game gives
    // up on reading it.
    std::chrono::milliseconds lockWait{5000};
    // A change is written to the file within `gather` of being made (a killed game keeps it
    // from then on), in one transaction with the others of that while, and synced to the
    // medium within `syncWithin`. Coins picked up in a burst cost one write, not one each.
    std::chrono::milliseconds gather{200};
    std::chrono::milliseconds syncWithin{750};
    // The pause before the next try after the disk refused; it doubles at each refusal.
    std::chrono::milliseconds firstPause{500};
    std::chrono::milliseconds maxPause{8000};
};

// Opens (creating it if missing) the store file `kPrefsFileName` in `dataDir`, creating the
// folder as needed, and makes it the current store (the current one is closed first). Whatever
// goes wrong is reported with one error line naming the file and what the game does about it;
// a file that cannot be read is left exactly as it was.
void OpenPrefs(const std::filesystem::path& dataDir, const StoreSettings& settings = {});

// Desktop and headless: the SQLite store in `file`, with its lock file beside it, reported as
// OpenPrefs does. Its Status() tells whether it could be read and whether it saves.
std::unique_ptr<PrefStore> OpenSqlitePrefs(const std::filesystem::path& file,
                                           const StoreSettings& settings = {});

// The last try before the game closes: writes what still waits and reports, once, the changes
// that could not be saved.
void FinishPrefs();

// The user's data folder: $XDG_DATA_HOME/duskpatrol, else ~/.local/share/duskpatrol.
std::filesystem::path DefaultDataDir();

}  // namespace eng
