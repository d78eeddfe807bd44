// The preference store on desktop and headless: one SQLite file in the data folder.
//
// The file is opened in write-ahead-log mode. All values are read into memory when the store
// opens; reads never touch the file. A Set hands its change to the store's writer thread
// (store_writer.h), which writes the changes of a short while as one transaction without a
// sync (in the log, safe from a killed game) and syncs within the second; a change the game
// must not lose is synced at once when it asks (MakeDurable). The log is folded back into the
// file every few pages and cut back after that, so the store needs little more disk than its
// values.
//
// A lock on kPrefsLockFileName beside the file, held while the store is open, tells a second
// copy of the game on the same folder that the store is taken: that copy reads the values
// through a read-only connection and writes nothing.
//
// A damaged store is never repaired or replaced: the checks that can fail run before anything
// is written, so a file that fails them stays exactly as it was for the player (or a support
// tool) to recover.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/store.h"
#include "engine/store/store_writer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A write waits this long for a lock another program holds before it counts as failed (and
// is retried later): a longer wait would hold up a result the game waits to show.
constexpr int kWriteBusyMs = 200;
// The log is folded into the file once it holds this many pages, and then written again from
// its start: it stays under 20 pages (80 KiB at the largest page size SQLite picks by itself),
// and reuses that room on a disk that has filled up meanwhile. kLogSizeLimit only cuts back a
// log left larger by an older game; it is above the working size, so the room is kept.
constexpr int kLogFoldPages = 16;
constexpr int kLogSizeLimit = 128 * 1024;
// Pages of a store made from scratch: the values fit in a few small ones.
constexpr int kNewStorePageSize = 1024;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    " int_value INTEGER,"
    " text_value TEXT)";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, text_value FROM prefs";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Why the disk said no, in the words of the log line, with what the game needs to decide.
struct DiskError {
    int rc = SQLITE_OK;
    int systemErrno = 0;
    std::string reason;
    bool otherGame = false;  // the data folder's lock is held by another copy of the game
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string Reason(sqlite3* db, int rc) {
    std::string reason = sqlite3_errstr(rc);
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    if (detail && reason != detail) reason += std::string(": ") + detail;
    return reason;
}

// The system's own words are added where SQLite's say only "disk I/O error" or "unable to
// open database file".
DiskError ErrorOf(sqlite3* db, int rc) {
    DiskError error{rc, db ? sqlite3_system_errno(db) : 0, Reason(db, rc)};
    const int primary = rc & 0xff;
    if (error.systemErrno != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        error.reason += ": " + std::generic_category().message(error.systemErrno);
    return error;
}

DiskError ErrorOfSystem(const std::error_code& ec) {
    return {SQLITE_CANTOPEN, ec.value(), ec.message()};
}

bool IsFullDisk(const DiskError& e) {
    if ((e.rc & 0xff) == SQLITE_FULL) return true;
    const int primary = e.rc & 0xff;
    return (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
           (e.systemErrno == ENOSPC || e.systemErrno == EDQUOT);
}

bool IsReadOnly(const DiskError& e) {
    const int primary = e.rc & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM) return true;
    return (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
           (e.systemErrno == EROFS || e.systemErrno == EACCES || e.systemErrno == EPERM);
}

// A read that failed for want of writing (the log's index cannot be made in a read-only folder
// or on a full disk) rather than because the file is damaged or locked.
bool NeedsWriting(const DiskError& e) {
    const int primary = e.rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_PERM;
}

void Bind(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A path as an SQLite file name URI, for the open flags only a URI can carry.
std::string FileUri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    for (unsigned char c : (ec ? file : absolute).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

bool LogHoldsChanges(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(fs::path(file.string() + "-wal"), ec);
    return !ec && size > 0;
}

// Reads the whole table into `into`, after the file's own integrity check; nothing here writes.
// `fresh`, when given, tells whether the file holds no table of the game's yet.
bool ReadAll(sqlite3* db, MemoryPrefStore& into, DiskError& error, bool* fresh = nullptr) {
    auto prepare = [&](const char* sql, Statement& s) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
        if (rc != SQLITE_OK) error = ErrorOf(db, rc);
        return rc == SQLITE_OK;
    };
    Statement check;
    if (!prepare("PRAGMA integrity_check", check)) return false;
    int rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) {
        error = ErrorOf(db, rc);
        return false;
    }
    auto first = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    std::string verdict = first ? first : "";
    if (verdict != "ok") {
        error = {SQLITE_CORRUPT, 0, "integrity check failed: " + verdict};
        return false;
    }

    Statement table;
    if (!prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", table))
        return false;
    rc = sqlite3_step(table.stmt);
    if (fresh) *fresh = rc == SQLITE_DONE;
    if (rc == SQLITE_DONE) return true;  // a new store: nothing in it yet
    if (rc != SQLITE_ROW) {
        error = ErrorOf(db, rc);
        return false;
    }

    Statement select;
    if (!prepare(kSelectAll, select)) {
        error.reason = "unexpected table layout (" + error.reason + ")";
        return false;
    }
    // Rows are taken whole before any is loaded, so a read that fails halfway reports nothing
    // of what it saw.
    struct Row {
        std::string key, kind, text;
        int type = SQLITE_NULL;
        long long whole = 0;
        double number = 0;
    };
    std::vector<Row> rows;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        auto column = [&](int i) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, i));
            return std::string(text ? text : "",
                               static_cast<size_t>(sqlite3_column_bytes(select.stmt, i)));
        };
        Row row{column(0), column(1), "", sqlite3_column_type(select.stmt, 2)};
        if (row.kind == "text") row.text = column(3);
        if (row.kind == "int") {
            row.whole = sqlite3_column_int64(select.stmt, 2);
            row.number = sqlite3_column_double(select.stmt, 2);
            row.text = column(2);
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        error = ErrorOf(db, rc);
        return false;
    }
    MemoryPrefStore values;
    for (const Row& row : rows) {
        if (row.kind == "text") values.LoadText(row.key, row.text);
        if (row.kind != "int") continue;
        // A foreign write may leave any form here; each is read as soundly as it can be.
        if (row.type == SQLITE_INTEGER)
            values.LoadWhole(row.key, row.whole);
        else if (row.type == SQLITE_FLOAT)
            values.LoadNumber(row.key, row.number);
        else
            values.LoadText(row.key, row.text);
    }
    into = std::move(values);
    return true;
}

// The store's file: the connection, its statements and the data folder's lock. The store uses
// it on the main thread while it opens; from then on only its writer's thread does.
class SqliteFile : public PrefDisk {
  public:
    enum class Lock { Taken, OtherGame, Later };

    SqliteFile(fs::path file, StoreSettings settings)
        : file_(std::move(file)), settings_(settings) {}
    ~SqliteFile() override;
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    const fs::path& Path() const { return file_; }
    Lock TakeLock(DiskError& error);
    bool MakeFolder(DiskError& error);
    // `fresh`: the file holds no store yet, so making it ready to write means writing.
    bool ReadForWriting(MemoryPrefStore& into, DiskError& error, bool& fresh);
    bool ReadWithoutWriting(MemoryPrefStore& into, DiskError& error);
    bool ConnectForWriting(DiskError& error);
    void Disconnect();
    // The system let the file be opened for reading only.
    bool OpenedReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

    std::optional<WriteFailure> Write(const PrefChanges& changes, bool durable) override;
    void Close() override { Disconnect(); }
    std::string TakeNote() override { return std::exchange(note_, {}); }

  private:
    bool Exec(const char* sql, DiskError& error);
    bool Prepare(const char* sql, sqlite3_stmt** stmt, DiskError& error);
    bool UseWriteAheadLog(DiskError& error);
    bool SyncEachWrite(bool sync, DiskError& error);
    bool WriteChanges(const PrefChanges& changes, DiskError& error);

    fs::path file_;
    StoreSettings settings_;
    int lockFd_ = -1;
    bool lockHeld_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    bool writable_ = false;  // db_ is open and set up for writing
    bool wal_ = true;        // the write-ahead log is in use (else a rollback journal)
    bool syncing_ = true;    // each commit is synced (synchronous = FULL)
    std::string note_;       // for the log, taken by the store
};

SqliteFile::~SqliteFile() {
    Disconnect();
    if (lockFd_ >= 0) close(lockFd_);
}

SqliteFile::Lock SqliteFile::TakeLock(DiskError& error) {
    if (lockHeld_) return Lock::Taken;
    const fs::path lockFile = file_.parent_path() / kPrefsLockFileName;
    if (lockFd_ < 0) lockFd_ = open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) lockFd_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0) {
        // A folder nobody may write to holds no writer either; let the store's own checks tell.
        if (errno == EACCES || errno == EROFS || errno == EPERM) return Lock::Taken;
        error = ErrorOfSystem(std::error_code(errno, std::generic_category()));
        error.reason = "cannot make the lock file " + lockFile.string() + ": " + error.reason;
        return Lock::Later;
    }
    if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        lockHeld_ = true;
        return Lock::Taken;
    }
    if (errno == EWOULDBLOCK) {
        error.otherGame = true;
        error.reason = lockFile.string() + " is locked";
        return Lock::OtherGame;
    }
    // A file system without locks cannot tell a second game; the store goes on without.
    lockHeld_ = true;
    return Lock::Taken;
}

bool SqliteFile::MakeFolder(DiskError& error) {
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (!ec) return true;
    error = ErrorOfSystem(ec);
    error.reason = "cannot create the data folder: " + error.reason;
    return false;
}

bool SqliteFile::ReadForWriting(MemoryPrefStore& into, DiskError& error, bool& fresh) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(db_, rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(settings_.lockWait.count()));
    // Closing must not fold a log into a file that failed its checks.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!ReadAll(db_, into, error, &fresh)) return false;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

bool SqliteFile::Exec(const char* sql, DiskError& error) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = ErrorOf(db_, rc);
    return false;
}

bool SqliteFile::Prepare(const char* sql, sqlite3_stmt** stmt, DiskError& error) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc == SQLITE_OK) return true;
    error = ErrorOf(db_, rc);
    return false;
}

// Reads the values through a connection that cannot write: a plain read-only one, or, where
// even that needs to make the log's index (a read-only folder, a full disk) and the log holds
// nothing, one that takes the file as it stands.
bool SqliteFile::ReadWithoutWriting(MemoryPrefStore& into, DiskError& error) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        if (std::strcmp(query, "immutable=1") == 0 && LogHoldsChanges(file_)) break;
        sqlite3* db = nullptr;
        const std::string uri = FileUri(file_, query);
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool read = false;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, static_cast<int>(settings_.lockWait.count()));
            read = ReadAll(db, into, error);
        } else {
            error = ErrorOf(db, rc);
        }
        sqlite3_close_v2(db);
        if (read) return true;
        if (!NeedsWriting(error)) return false;
    }
    return false;
}

// Some file systems cannot share the log's index; a rollback journal with full syncing is just
// as durable, only slower, so the store carries on with a note.
bool SqliteFile::UseWriteAheadLog(DiskError& error) {
    Statement pragma;
    if (!Prepare("PRAGMA journal_mode = WAL", &pragma.stmt, error)) return false;
    int rc = sqlite3_step(pragma.stmt);
    if (rc != SQLITE_ROW) {
        error = ErrorOf(db_, rc);
        return false;
    }
    auto mode = reinterpret_cast<const char*>(sqlite3_column_text(pragma.stmt, 0));
    wal_ = mode && std::string_view(mode) == "wal";
    if (!wal_)
        note_ = file_.string() + ": write-ahead logging unavailable, using a rollback journal";
    return true;
}

// Taking the write lock here finds a store that is locked or read-only now rather than at the
// first save.
bool SqliteFile::ConnectForWriting(DiskError& error) {
    if (writable_) return true;
    if (!MakeFolder(error)) return false;
    if (TakeLock(error) != Lock::Taken) return false;
    if (!db_) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) {
            error = ErrorOf(db_, rc);
            Disconnect();
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
    }
    // A file the system lets the game only read opens read-only without a word; a store that
    // holds its table writes nothing below, so ask.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = {SQLITE_READONLY, 0, "the file is read-only"};
        Disconnect();
        return false;
    }
    sqlite3_busy_timeout(db_, kWriteBusyMs);
    const std::string limits = "PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit) +
                               "; PRAGMA wal_autocheckpoint = " + std::to_string(kLogFoldPages);
    const std::string pageSize = "PRAGMA page_size = " + std::to_string(kNewStorePageSize);
    const bool ready = Exec(pageSize.c_str(), error) && UseWriteAheadLog(error) &&
                       Exec("PRAGMA synchronous = FULL", error) && Exec(limits.c_str(), error) &&
                       Exec("BEGIN IMMEDIATE", error) && Exec(kCreateTable, error) &&
                       Exec("COMMIT", error) && Prepare(kUpsert, &upsert_, error) &&
                       Prepare(kDelete, &delete_, error);
    if (!ready) {
        Disconnect();
        return false;
    }
    syncing_ = true;
    writable_ = true;
    return true;
}

void SqliteFile::Disconnect() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
}

// With the write-ahead log, a commit that is not synced is in the log file, safe from a killed
// game; a synced one also syncs every commit before it in the same file. A rollback journal is
// always synced.
bool SqliteFile::SyncEachWrite(bool sync, DiskError& error) {
    sync = sync || !wal_;
    if (sync == syncing_) return true;
    if (!Exec(sync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL", error))
        return false;
    syncing_ = sync;
    return true;
}

// Every change in one transaction: all of them are on disk, or none.
bool SqliteFile::WriteChanges(const PrefChanges& changes, DiskError& error) {
    if (changes.empty()) return true;
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    bool ok = true;
    for (const auto& [key, change] : changes) {
        sqlite3_stmt* stmt = change ? upsert_ : delete_;
        Bind(stmt, 1, key);
        if (change) {
            if (const int* number = std::get_if<int>(&*change)) {
                Bind(stmt, 2, "int");
                sqlite3_bind_int(stmt, 3, *number);
            } else {
                Bind(stmt, 2, "text");
                Bind(stmt, 4, std::get<std::string>(*change));
            }
        }
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) error = ErrorOf(db_, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    if (ok) ok = Exec("COMMIT", error);
    if (!ok && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

std::optional<WriteFailure> SqliteFile::Write(const PrefChanges& changes, bool durable) {
    DiskError error;
    if (ConnectForWriting(error) && SyncEachWrite(durable, error) && WriteChanges(changes, error))
        return std::nullopt;
    return WriteFailure{error.reason, IsFullDisk(error), error.otherGame};
}

class SqlitePrefStore : public PrefStore {
  public:
    SqlitePrefStore(fs::path file, StoreSettings settings)
        : settings_(settings), disk_(std::move(file), settings) {}
    // The writer's last try and its letting go of the file come first.
    ~SqlitePrefStore() override { writer_.reset(); }
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // Reads the store and makes it ready to write, or settles what it can do instead; reports
    // anything short of a store that saves with one log line. A store that saves gets its
    // writer.
    void Open();

    int GetInt(std::string_view key, int def) const override { return cache_.GetInt(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return cache_.GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

    StoreState State() const override { return state_; }
    StoreStatus Status() const override {
        return {state_, reason_, saves_ && writer_ ? writer_->Waiting() : 0};
    }
    void Poll() override;
    bool Flush() override;
    bool MakeDurable() override;

  private:
    // How the writer finds the disk: ready, refused, or a store still to be made.
    PrefWriter::Start OpenFile();
    void SettleUnreadable(const DiskError& error);
    void SettleReadOnly(const DiskError& error, bool existed);
    std::string Name() const { return "Preference store " + disk_.Path().string(); }
    void Refused(const WriteFailure& failure, const std::string& firstKey, size_t waiting);
    void Settle(StoreState state, const std::string& reason, const std::string& line);
    void Queue(std::string_view key, PrefChange change);
    void TraceHanded(std::string_view key, const PrefChange& change) const;

    StoreSettings settings_;
    SqliteFile disk_;
    MemoryPrefStore cache_;
    StoreState state_ = StoreState::Saving;
    std::string reason_;
    // False once the session is settled on writing nothing (read-only, another game, unread).
    bool saves_ = true;
    std::set<StoreState> reported_;  // troubles the log has told of
    bool recoveryReported_ = false;
    // DUSK_TRACE_PREFS set: each change is traced on standard error when the game makes it,
    // "pref set SECONDS KEY VALUE" (the steady clock's seconds, which a test's monotonic clock
    // reads too), and each write by the writer, "pref writing KEY VALUE" before it and "pref
    // written KEY VALUE" once it returned ("deleting" and "deleted" for a delete), and "pref
    // kept KEY VALUE" for a change left waiting for the disk; "pref durable SECONDS" when
    // MakeDurable saw every change before it synced. For tests that kill the game or fill its
    // disk and compare the store with what the game had made and shown.
    bool trace_ = std::getenv("DUSK_TRACE_PREFS") != nullptr;
    std::unique_ptr<PrefWriter> writer_;  // last: it writes through disk_
};

void SqlitePrefStore::Open() {
    const PrefWriter::Start start = OpenFile();
    if (std::string note = disk_.TakeNote(); !note.empty()) LogMessage(note);
    if (saves_) writer_ = std::make_unique<PrefWriter>(disk_, settings_, start, trace_);
}

PrefWriter::Start SqlitePrefStore::OpenFile() {
    using Start = PrefWriter::Start;
    std::error_code ec;
    const fs::path& file = disk_.Path();
    const auto status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        SettleUnreadable({SQLITE_CANTOPEN, 0, "not a regular file"});
        return Start::Ready;
    }
    DiskError error;
    if (!disk_.MakeFolder(error)) {
        // No folder, so no store to read.
        if (IsReadOnly(error))
            SettleReadOnly(error, false);
        else
            Refused({error.reason, IsFullDisk(error)}, {}, 0);
        return Start::Refused;
    }
    const SqliteFile::Lock lock = disk_.TakeLock(error);
    if (lock == SqliteFile::Lock::OtherGame) {
        DiskError readError;
        const bool read = disk_.ReadWithoutWriting(cache_, readError);
        Settle(StoreState::OtherGame, error.reason,
               Name() + " is in use by another copy of the game (" + error.reason + "); " +
                   (read ? "progress is read from it, but nothing is saved this session"
                         : "it cannot be read either (" + readError.reason +
                               "), so the game starts on defaults and saves nothing this session"));
        return Start::Ready;
    }
    bool fresh = false;
    if (disk_.ReadForWriting(cache_, error, fresh)) {
        // A store made at this start is made by the writer: its first table and log cost a few
        // syncs, which the first frame need not wait for. A store the game had before costs
        // no write to make ready, and a read-only one is found here.
        if (lock == SqliteFile::Lock::Taken && fresh && !disk_.OpenedReadOnly()) return Start::New;
        if (lock == SqliteFile::Lock::Taken && disk_.ConnectForWriting(error)) return Start::Ready;
        disk_.Disconnect();
        if (IsReadOnly(error))
            SettleReadOnly(error, true);
        else
            Refused({error.reason, IsFullDisk(error)}, {}, 0);
        return Start::Refused;
    }
    disk_.Disconnect();
    // A file that fails for want of writing (the log's index cannot be made in a read-only
    // folder or on a full disk) may still be read without writing.
    if (!NeedsWriting(error)) {
        SettleUnreadable(error);
        return Start::Ready;
    }
    const bool existed = fs::exists(file, ec);
    DiskError readError;
    if (existed && !disk_.ReadWithoutWriting(cache_, readError)) {
        SettleUnreadable(readError);
        return Start::Ready;
    }
    if (IsReadOnly(error))
        SettleReadOnly(error, existed);
    else
        Refused({error.reason, IsFullDisk(error)}, {}, 0);
    return Start::Refused;
}

void SqlitePrefStore::SettleUnreadable(const DiskError& error) {
    Settle(StoreState::Unreadable, error.reason,
           Name() + " cannot be read (" + error.reason +
               "); the game starts on defaults, saves nothing this session and leaves the file "
               "as it is");
}

void SqlitePrefStore::SettleReadOnly(const DiskError& error, bool existed) {
    Settle(StoreState::ReadOnly, error.reason,
           existed ? Name() + " cannot be written (" + error.reason +
                         "); progress is read from it, but nothing is saved this session"
                   : Name() + " cannot be created (" + error.reason +
                         "); the game starts on defaults and saves nothing this session");
}

// A refused write: the changes stay with the writer, which tries again after its pause, and
// the log says so when the trouble begins or changes, not at every try.
void SqlitePrefStore::Refused(const WriteFailure& failure, const std::string& firstKey,
                              size_t waiting) {
    if (failure.otherGame) {
        Settle(StoreState::OtherGame, failure.reason,
               Name() + " was taken by another copy of the game (" + failure.reason + "); " +
                   std::to_string(waiting) +
                   " changes of this session are not saved, and nothing more will be");
        return;
    }
    const StoreState state = failure.diskFull ? StoreState::DiskFull : StoreState::WriteFailing;
    // Said once a session for each kind of trouble: a disk at the edge of full may refuse and
    // take writes by turns, and the banner shows each turn anyway.
    if (state != state_ && reported_.insert(state).second) {
        std::string what = "progress";
        if (waiting > 0) {
            what = '"' + firstKey + '"';
            if (waiting > 1) what += " and " + std::to_string(waiting - 1) + " more changes";
        }
        LogError(Name() + ": could not save " + what + " (" + failure.reason +
                 "); changes are kept in memory and saved as soon as the disk " +
                 (state == StoreState::DiskFull ? "has room" : "allows"));
    }
    state_ = state;
    reason_ = failure.reason;
}

// The session writes nothing from here on. While the store opens, the file is let go at once;
// a writer that gave up lets go of it itself.
void SqlitePrefStore::Settle(StoreState state, const std::string& reason, const std::string& line) {
    LogError(line);
    state_ = state;
    reason_ = reason;
    saves_ = false;
    if (!writer_) disk_.Disconnect();
}

void SqlitePrefStore::TraceHanded(std::string_view key, const PrefChange& change) const {
    if (!trace_) return;
    std::string value;
    if (change) {
        const int* number = std::get_if<int>(&*change);
        value = number ? std::to_string(*number) : std::get<std::string>(*change);
    }
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "pref %s %.6f %.*s %s\n", change ? "set" : "delete", now,
                 static_cast<int>(key.size()), key.data(), value.c_str());
}

void SqlitePrefStore::Queue(std::string_view key, PrefChange change) {
    if (!saves_ || !writer_) return;
    TraceHanded(key, change);
    writer_->Hand(key, std::move(change));
}

// A value the store already holds (the shop storing the same skin at every scene start) is not
// handed over again: either the disk has it or the writer is about to write it, and nothing
// waits for a full disk that it already has.
void SqlitePrefStore::SetInt(std::string_view key, int value) {
    if (cache_.Holds(key, value)) return;
    cache_.SetInt(key, value);
    Queue(key, value);
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    const MemoryPrefStore::Value text{std::string(value)};
    if (cache_.Holds(key, text)) return;
    cache_.SetString(key, value);
    Queue(key, std::string(value));
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
    cache_.DeleteKey(key);
    Queue(key, std::nullopt);
}

void SqlitePrefStore::Poll() {
    if (!writer_) return;
    for (WriterEvent& event : writer_->TakeEvents()) {
        switch (event.kind) {
            case WriterEvent::Kind::Note:
                LogMessage(event.note);
                break;
            case WriterEvent::Kind::Refused:
                if (saves_) Refused(event.failure, event.firstKey, event.waiting);
                break;
            case WriterEvent::Kind::Saved:
                if (!saves_) break;
                if (state_ != StoreState::Saving && !recoveryReported_) {
                    recoveryReported_ = true;
                    LogMessage(Name() + ": saving again; every change kept in memory is on disk");
                }
                state_ = StoreState::Saving;
                reason_.clear();
                break;
        }
    }
}

bool SqlitePrefStore::Flush() {
    if (!saves_ || !writer_) return true;
    const bool done = writer_->Flush();
    Poll();
    return done || !saves_;
}

bool SqlitePrefStore::MakeDurable() {
    if (!saves_ || !writer_) return false;
    const bool durable = writer_->MakeDurable();
    Poll();
    if (durable && trace_)
        std::fprintf(stderr, "pref durable %.6f\n",
                     std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
    return durable;
}

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefs(const std::filesystem::path& file,
                                           const StoreSettings& settings) {
    auto store = std::make_unique<SqlitePrefStore>(file, settings);
    store->Open();
    return store;
}

// The web build has its own OpenPrefs over the browser's storage; this file is not part of it.
void OpenPrefs(const std::filesystem::path& dataDir, const StoreSettings& settings) {
    SetPrefs(nullptr);  // the old store lets go of its lock first
    SetPrefs(OpenSqlitePrefs(dataDir / kPrefsFileName, settings));
}

}  // namespace eng
