// The preference store on desktop and headless: one SQLite file in the data folder.
//
// The file is opened in write-ahead-log mode with full syncing, and every Set is one
// autocommitted statement, so a write is on disk when the call returns. All values are read
// into memory when the store opens; reads never touch the file.
//
// A damaged store is never repaired or replaced: the checks that can fail run before anything
// is written, so a file that fails them stays exactly as it was for the player (or a support
// tool) to recover.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/store/store.h"

namespace eng {
namespace {

constexpr int kBusyTimeoutMs = 200;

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

// Why a store cannot be used, in the words of the log line.
struct OpenError {
    std::string reason;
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

void Bind(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

class SqlitePrefStore : public PrefStore {
  public:
    explicit SqlitePrefStore(std::filesystem::path file) : file_(std::move(file)) {}
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    // Fills `error` and returns false when the file cannot serve as the store.
    bool Open(OpenError& error);

    int GetInt(std::string_view key, int def) const override { return cache_.GetInt(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return cache_.GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

  private:
    bool Exec(const char* sql, OpenError& error);
    bool UseWriteAheadLog(OpenError& error);
    bool CheckIntegrity(OpenError& error);
    bool HasPrefsTable(bool& has, OpenError& error);
    bool LoadAll(OpenError& error);
    bool Prepare(const char* sql, sqlite3_stmt** stmt, OpenError& error);
    // Steps a write; `value` is what the trace line shows ("" for a delete).
    void Run(sqlite3_stmt* stmt, std::string_view key, std::string_view value);
    void Trace(const char* what, std::string_view key, std::string_view value) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    MemoryPrefStore cache_;
    bool writeFailureReported_ = false;
    // DUSK_TRACE_PREFS set: each write is traced on standard error, "pref writing KEY VALUE"
    // before it and "pref written KEY VALUE" once it returned ("deleting" and "deleted" for a
    // delete), for tests that kill the game and compare the store with what had returned.
    bool trace_ = std::getenv("DUSK_TRACE_PREFS") != nullptr;
};

SqlitePrefStore::~SqlitePrefStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close_v2(db_);
}

bool SqlitePrefStore::Open(OpenError& error) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error.reason = Reason(db_, rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Closing must not checkpoint a log into a file that failed its checks.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks first: nothing below them may write to a damaged file.
    bool hasTable = false;
    if (!CheckIntegrity(error) || !HasPrefsTable(hasTable, error)) return false;
    if (hasTable && !LoadAll(error)) return false;

    // Taking the write lock here finds a store that is locked or read-only now rather than at
    // the first save.
    if (!UseWriteAheadLog(error) || !Exec("PRAGMA synchronous = FULL", error) ||
        !Exec("BEGIN IMMEDIATE", error) || !Exec(kCreateTable, error) || !Exec("COMMIT", error))
        return false;
    if (!Prepare(kUpsert, &upsert_, error) || !Prepare(kDelete, &delete_, error)) return false;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

bool SqlitePrefStore::Exec(const char* sql, OpenError& error) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error.reason = Reason(db_, rc);
    return false;
}

bool SqlitePrefStore::Prepare(const char* sql, sqlite3_stmt** stmt, OpenError& error) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc == SQLITE_OK) return true;
    error.reason = Reason(db_, rc);
    return false;
}

// Some file systems cannot share the log's index; a rollback journal with full syncing is just
// as durable, only slower, so the store carries on with a note.
bool SqlitePrefStore::UseWriteAheadLog(OpenError& error) {
    Statement pragma;
    if (!Prepare("PRAGMA journal_mode = WAL", &pragma.stmt, error)) return false;
    int rc = sqlite3_step(pragma.stmt);
    if (rc != SQLITE_ROW) {
        error.reason = Reason(db_, rc);
        return false;
    }
    auto mode = reinterpret_cast<const char*>(sqlite3_column_text(pragma.stmt, 0));
    if (!mode || std::string_view(mode) != "wal")
        LogMessage("Preference store " + file_.string() +
                   ": write-ahead logging unavailable, using a rollback journal");
    return true;
}

bool SqlitePrefStore::CheckIntegrity(OpenError& error) {
    Statement check;
    if (!Prepare("PRAGMA integrity_check", &check.stmt, error)) return false;
    int rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) {
        error.reason = Reason(db_, rc);
        return false;
    }
    auto first = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
    std::string verdict = first ? first : "";
    if (verdict == "ok") return true;
    error.reason = "integrity check failed: " + verdict;
    return false;
}

bool SqlitePrefStore::HasPrefsTable(bool& has, OpenError& error) {
    Statement query;
    if (!Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &query.stmt,
                 error))
        return false;
    int rc = sqlite3_step(query.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error.reason = Reason(db_, rc);
        return false;
    }
    has = rc == SQLITE_ROW;
    return true;
}

bool SqlitePrefStore::LoadAll(OpenError& error) {
    Statement select;
    if (!Prepare(kSelectAll, &select.stmt, error)) {
        error.reason = "unexpected table layout (" + error.reason + ")";
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        auto column = [&](int i) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, i));
            return std::string(text ? text : "",
                               static_cast<size_t>(sqlite3_column_bytes(select.stmt, i)));
        };
        std::string key = column(0), kind = column(1);
        if (kind == "int") cache_.SetInt(key, sqlite3_column_int(select.stmt, 2));
        if (kind == "text") cache_.SetString(key, column(3));
    }
    if (rc == SQLITE_DONE) return true;
    error.reason = Reason(db_, rc);
    return false;
}

void SqlitePrefStore::Trace(const char* what, std::string_view key, std::string_view value) const {
    // Standard error is unbuffered: the line is with the system when this returns.
    if (trace_)
        std::fprintf(stderr, "pref %s %.*s %.*s\n", what, static_cast<int>(key.size()), key.data(),
                     static_cast<int>(value.size()), value.data());
}

void SqlitePrefStore::Run(sqlite3_stmt* stmt, std::string_view key, std::string_view value) {
    const bool deleting = stmt == delete_;
    Trace(deleting ? "deleting" : "writing", key, value);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) Trace(deleting ? "deleted" : "written", key, value);
    if (rc != SQLITE_DONE && !writeFailureReported_) {
        // Once only: a full disk would otherwise log at every coin.
        writeFailureReported_ = true;
        LogError("Preference store " + file_.string() + ": could not save \"" + std::string(key) +
                 "\" (" + Reason(db_, rc) + "); changes are kept for this session only");
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void SqlitePrefStore::SetInt(std::string_view key, int value) {
    cache_.SetInt(key, value);
    Bind(upsert_, 1, key);
    Bind(upsert_, 2, "int");
    sqlite3_bind_int(upsert_, 3, value);
    Run(upsert_, key, std::to_string(value));
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    cache_.SetString(key, value);
    Bind(upsert_, 1, key);
    Bind(upsert_, 2, "text");
    Bind(upsert_, 4, value);
    Run(upsert_, key, value);
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
    cache_.DeleteKey(key);
    Bind(delete_, 1, key);
    Run(delete_, key, "");
}

void ReportUnusable(const std::filesystem::path& file, std::string_view reason) {
    LogError("Preference store " + file.string() + " cannot be used (" + std::string(reason) +
             "); the file is left as it is and the game starts on defaults");
}

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefs(const std::filesystem::path& file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        ReportUnusable(file, "not a regular file");
        return nullptr;
    }
    auto store = std::make_unique<SqlitePrefStore>(file);
    OpenError error;
    if (!store->Open(error)) {
        ReportUnusable(file, error.reason);
        return nullptr;
    }
    return store;
}

// The web build has its own OpenPrefs over the browser's storage; this file is not part of it.
void OpenPrefs(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        ReportUnusable(dataDir / kPrefsFileName, "cannot create the data folder: " + ec.message());
        SetPrefs(nullptr);
        return;
    }
    SetPrefs(OpenSqlitePrefs(dataDir / kPrefsFileName));
}

}  // namespace eng
