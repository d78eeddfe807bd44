#pragma once
// The preference store's writer: a thread of its own that takes the changes the game hands over
// and puts them on the disk, so that no frame waits for the disk.
//
// A change is handed over in a few microseconds and the game goes on. The writer gathers the
// changes of a short while into one transaction (kill-safe once it is written) and makes them
// durable, synced to the medium, a little later; a caller that must not lose a change (a level
// won, a skin bought) asks for that at once with MakeDurable and waits for it. When the disk
// refuses, the changes stay waiting, later ones join them, and the whole set is tried again
// after a pause that doubles up to a limit; Flush tries at once, whatever the pause.
//
// The writer never writes to the game's log: what the game must hear of (a refusal, a recovery,
// a note of the disk) comes back as events, taken on the main thread by TakeEvents.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/store.h"

namespace eng {

// One key's change: its new value, or none when the key is deleted.
using PrefChange = std::optional<MemoryPrefStore::Value>;
using PrefChanges = std::map<std::string, PrefChange, std::less<>>;

// Why the disk said no, as far as the store decides on it.
struct WriteFailure {
    std::string reason;      // in the words of the log line
    bool diskFull = false;   // no room: the banner says so, and the retries wait for room
    bool otherGame = false;  // another copy of the game took the data folder: give up writing
};

// The disk as the writer uses it. Called only on the writer's thread once the writer runs.
class PrefDisk {
  public:
    virtual ~PrefDisk() = default;
    // Writes every change in one transaction, all or none (connecting first if need be: an
    // empty set only connects). `durable`: this write and every one before it are synced to
    // the medium before this returns; otherwise the write is safe from a killed game, and the
    // next durable one syncs it.
    virtual std::optional<WriteFailure> Write(const PrefChanges& changes, bool durable) = 0;
    // The writer is done: let go of the file (its last fold of the log runs on the writer too).
    virtual void Close() = 0;
    // A note the disk has for the log since the last call (a fallback it took), or empty.
    virtual std::string TakeNote() { return {}; }
};

// What the main thread hears of the writer, in the order it happened.
struct WriterEvent {
    enum class Kind { Saved, Refused, Note };
    Kind kind = Kind::Saved;
    WriteFailure failure;  // Refused: why
    std::string firstKey;  // Refused: the first of the changes left waiting, and how many
    size_t waiting = 0;
    std::string note;  // Note
};

class PrefWriter {
  public:
    // How the disk stands when the writer starts: ready to write; Refused, not ready when the
    // store opened (the writer tries again after the first pause, with nothing waiting, so the
    // store recovers by itself); or New, a store made this start, whose making (a few syncs)
    // the writer does at once, off the frame.
    enum class Start { Ready, Refused, New };
    // `trace`: each write traced on standard error ("pref writing", "pref written", "pref
    // kept"), for the tests that kill the game or fill its disk.
    PrefWriter(PrefDisk& disk, const StoreSettings& timing, Start start, bool trace);
    // Writes what waits, at once and durably, and lets go of the disk.
    ~PrefWriter();
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    // Hands one change over; a later change of the same key replaces it. Never waits for the
    // disk.
    void Hand(std::string_view key, PrefChange change);
    // Waits until every change handed over so far is durable: true then. False at once while
    // the disk refuses (the retries go on at their pace), or as soon as a try fails.
    bool MakeDurable();
    // Tries to write and sync every waiting change now, whatever the pause (a new store is
    // made first), and waits for that try: true when nothing is left waiting.
    bool Flush();
    // Changes handed over and not yet written.
    size_t Waiting() const;
    // Everything that happened since the last call, oldest first.
    std::vector<WriterEvent> TakeEvents();

  private:
    using Clock = std::chrono::steady_clock;
    enum class Step { Wait, Write, Resync, Exit };
    struct Plan {
        Step step = Step::Wait;
        bool durable = false;
        bool last = false;                      // the try before the writer stops
        std::optional<Clock::time_point> wake;  // Wait: until then, or until woken
    };

    void Run();
    Plan Next(Clock::time_point now) const;
    void Try(std::unique_lock<std::mutex>& lock, const Plan& plan);
    void Succeeded(uint64_t seq, bool durable);
    void Refused(const WriteFailure& failure, std::optional<Clock::time_point> batchSince);
    bool WaitForDurable(std::unique_lock<std::mutex>& lock, uint64_t target);
    // One line per change: "pref SET KEY VALUE", or "pref DELETED KEY" for a deletion.
    void Trace(const char* set, const char* deleted, const PrefChanges& changes) const;

    PrefDisk& disk_;
    const StoreSettings timing_;
    const bool trace_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer: something to do
    std::condition_variable done_;  // the waiters: a try ended
    PrefChanges pending_;           // handed over, not yet taken
    PrefChanges inFlight_;          // taken by the try under way
    PrefChanges lastWritten_;       // the newest set written: written again to sync it
    std::optional<Clock::time_point> pendingSince_;   // the oldest pending change's hand-over
    std::optional<Clock::time_point> unsyncedSince_;  // the oldest change not yet durable
    uint64_t handed_ = 0;        // hand-overs so far; a change's number is the count after it
    uint64_t written_ = 0;       // every change up to this number is written
    uint64_t durable_ = 0;       // ... and up to this one, durable
    uint64_t wanted_ = 0;        // a waiter wants every change up to this number durable
    uint64_t flushesAsked_ = 0;  // Flush calls, each wanting a try at once, whatever the pause
    uint64_t flushesTaken_ = 0;  // ... of which a try has started since
    uint64_t attempts_ = 0;      // tries so far
    bool lastTryOk_ = true;
    bool refusing_ = false;  // the last try failed: the next waits for nextTry_
    bool making_ = false;    // a new store: the first try makes it
    bool gaveUp_ = false;    // another game took the folder: nothing more is written
    bool stopping_ = false;
    Clock::time_point nextTry_{};
    Clock::duration pause_{};
    WriteFailure lastRefusal_;
    std::vector<WriterEvent> events_;
    std::thread thread_;  // last: starts once every field above is set
};

}  // namespace eng
