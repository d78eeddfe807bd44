#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <type_traits>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace {

// The disk as the store sees it, through SQLite's file layer: every file it opens goes through
// this layer, which passes each call on to the system's, except what a test makes fail. Made
// the process's default layer once, before the first store opens.
namespace disk {

enum class Fault { None, Full, ReadOnlyFile, Stall };
std::atomic<Fault> fault{Fault::None};
std::atomic<int> writes{0};        // writes asked of the disk, failed ones included
std::atomic<int> syncs{0};         // syncs to the medium asked of the disk
std::atomic<bool> stalled{false};  // a write is held in the disk by Fault::Stall
sqlite3_vfs* system = nullptr;

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, stored right behind this one
};
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}
const sqlite3_io_methods* M(sqlite3_file* f) {
    return Real(f)->pMethods;
}

int Close(sqlite3_file* f) {
    return M(f)->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return M(f)->xRead(Real(f), out, n, at);
}
// A stalled disk holds each write until the fault is lifted, as a slow phone's flash can.
int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    ++writes;
    if (fault == Fault::Full) return SQLITE_FULL;
    while (fault == Fault::Stall) {
        stalled = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stalled = false;
    return M(f)->xWrite(Real(f), data, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return M(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    ++syncs;
    return M(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return M(f)->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return M(f)->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return M(f)->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return M(f)->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return M(f)->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return M(f)->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return M(f)->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return M(f)->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return M(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    M(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return M(f)->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return M(f)->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return M(f)->xUnfetch(Real(f), at, p);
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// A read-only file is opened as the system opens one it may not write: read-only, and said so.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    if (fault == Fault::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) &&
        (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = system->xOpen(system, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

void Install() {
    static sqlite3_vfs layer = [] {
        system = sqlite3_vfs_find(nullptr);
        sqlite3_vfs copy = *system;
        copy.zName = "dusk-test-disk";
        copy.szOsFile = static_cast<int>(sizeof(File)) + system->szOsFile;
        copy.xOpen = Open;
        return copy;
    }();
    static const bool installed = sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
    ASSERT_TRUE(installed);
}

}  // namespace disk

class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        disk::Install();
        disk::fault = disk::Fault::None;
        std::string tmpl = (fs::temp_directory_path() / "dusk_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = dir_ / eng::kPrefsFileName;
        eng::SetLogEcho(false);
        eng::ClearLog();
    }
    void TearDown() override {
        disk::fault = disk::Fault::None;
        eng::SetPrefs(nullptr);
        fs::remove_all(dir_);
    }
    // What another program reading the file finds under `key` ("" when absent).
    std::string OnDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        std::string found;
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT coalesce(int_value, text_value) FROM prefs WHERE key = ?1",
                               -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                found = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return found;
    }
    void Exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    std::string ReadFile() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::string& bytes) const {
        std::ofstream(file_, std::ios::binary) << bytes;
    }
    // Opens the store as the game does and says whether it came up without an error line.
    bool OpenCleanly(const eng::StoreSettings& settings = {}) {
        eng::ClearLog();
        eng::OpenPrefs(dir_, settings);
        return eng::LogErrors().empty();
    }
    // Waits, up to a generous limit, for what another program reading the file finds.
    bool AwaitOnDisk(const std::string& key, const std::string& value) const {
        const auto start = std::chrono::steady_clock::now();
        while (OnDisk(key) != value) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    void ExpectRejectedAndKept(const std::string& bytes) {
        EXPECT_FALSE(OpenCleanly());
        EXPECT_EQ(eng::Prefs().State(), eng::StoreState::Unreadable);
        ASSERT_EQ(eng::LogErrors().size(), 1u);
        EXPECT_NE(eng::LogErrors()[0].find(file_.string()), std::string::npos);
        EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 1);
        eng::Prefs().SetInt("savelevel", 9);  // the game plays on, in memory
        EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 9);
        eng::SetPrefs(nullptr);
        EXPECT_EQ(ReadFile(), bytes);
    }

    fs::path dir_, file_;
};

// Both backends keep the same rules; the SQLite one also after a reopen.
TEST_F(PrefStoreTest, RoundTripDefaultsAndKinds) {
    auto check = [](eng::PrefStore& s, bool fresh) {
        if (fresh) {
            EXPECT_EQ(s.GetInt("mute", 1), 1);
            EXPECT_EQ(s.GetString("SAVE_SKINS", ""), "");
            EXPECT_FALSE(s.HasKey("SAVE_COINS"));
            s.SetInt("SAVE_COINS", 250);
            s.SetInt("savelevel", -3);
            s.SetString("SAVE_SKINS", "Bob,Ann");
            s.SetString("empty", "");
            s.SetInt("both", 5);
            s.SetString("both", "five");  // a later write of the other kind replaces the key
            s.SetInt("gone", 1);
            s.DeleteKey("gone");
            s.DeleteKey("never");
        }
        EXPECT_EQ(s.GetInt("SAVE_COINS", 0), 250);
        EXPECT_EQ(s.GetInt("savelevel", 1), -3);
        EXPECT_EQ(s.GetString("SAVE_SKINS", ""), "Bob,Ann");
        EXPECT_TRUE(s.HasKey("empty"));
        EXPECT_EQ(s.GetString("empty", "x"), "");
        EXPECT_EQ(s.GetString("both", ""), "five");
        EXPECT_EQ(s.GetInt("both", 7), 7);  // read as the kind it does not hold
        EXPECT_EQ(s.GetString("SAVE_COINS", "none"), "none");
        EXPECT_FALSE(s.HasKey("gone"));
    };
    eng::MemoryPrefStore memory;
    check(memory, true);

    ASSERT_TRUE(OpenCleanly());
    check(eng::Prefs(), true);
    ASSERT_TRUE(OpenCleanly());
    check(eng::Prefs(), false);
}

TEST_F(PrefStoreTest, OpenCreatesTheFolderAndTheGlobalStartsInMemory) {
    eng::SetPrefs(nullptr);
    eng::Prefs().SetInt("k", 1);
    EXPECT_EQ(eng::Prefs().GetInt("k", 0), 1);
    fs::path nested = dir_ / "a" / "b";
    eng::OpenPrefs(nested);
    EXPECT_TRUE(eng::LogErrors().empty());
    EXPECT_TRUE(fs::is_regular_file(nested / eng::kPrefsFileName));
    EXPECT_EQ(eng::Prefs().GetInt("k", 0), 0);
    EXPECT_TRUE(eng::Prefs().Flush());  // the writer makes the new store, off the frame

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((nested / eng::kPrefsFileName).c_str(), &db), SQLITE_OK);
    std::string mode;
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
}

// What MakeDurable said was on the disk survives the game being killed at once, even while it
// keeps changing other values.
TEST_F(PrefStoreTest, WhatWasMadeDurableSurvivesSigkillRightAfter) {
    for (int round = 1; round <= 5; ++round) {
        eng::SetPrefs(nullptr);  // no connection may cross the fork
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            eng::OpenPrefs(dir_);
            eng::Prefs().SetInt("savelevel", round);
            eng::Prefs().SetString("SAVE_SKINS", "skin" + std::to_string(round));
            if (!eng::Prefs().MakeDurable()) _exit(1);
            char done = 1;
            if (write(pipeFds[1], &done, 1) != 1) _exit(1);
            for (int i = 0;; ++i)
                eng::Prefs().SetInt("noise" + std::to_string(i % 50), i);
        }
        close(pipeFds[1]);
        char done = 0;
        ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(OpenCleanly()) << eng::LogErrors()[0];
        EXPECT_EQ(eng::Prefs().GetInt("savelevel", 0), round);
        EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", ""), "skin" + std::to_string(round));
    }
}

// The game hands its changes over and goes on while the disk is slow: a disk that holds the
// writer in a write does not hold the game, every read gives the newest value at once, and
// the changes made meanwhile follow in one write once the disk moves again.
TEST_F(PrefStoreTest, ASlowDiskHoldsTheWriterNotTheGame) {
    ASSERT_TRUE(OpenCleanly());
    disk::fault = disk::Fault::Stall;
    // Freed by a watchdog should the game wait for the disk after all, so that the test fails
    // instead of hanging.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        disk::fault = disk::Fault::None;
    });
    eng::Prefs().SetInt("SAVE_COINS", 1);
    while (!disk::stalled && disk::fault == disk::Fault::Stall)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int coins = 2; coins <= 100; ++coins) {
        eng::Prefs().SetInt("SAVE_COINS", coins);
        eng::Prefs().Poll();
        ASSERT_EQ(eng::Prefs().GetInt("SAVE_COINS", 0), coins);
    }
    eng::Prefs().SetString("SAVE_SKINS", ",Medic");
    EXPECT_TRUE(disk::stalled) << "the game waited for the disk";
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::Saving);
    EXPECT_EQ(eng::Prefs().Status().unsaved, 2u);
    done = true;
    disk::fault = disk::Fault::None;
    watchdog.join();
    EXPECT_TRUE(eng::Prefs().MakeDurable());
    EXPECT_EQ(eng::Prefs().Status().unsaved, 0u);
    EXPECT_EQ(OnDisk("SAVE_COINS"), "100");
    EXPECT_EQ(OnDisk("SAVE_SKINS"), ",Medic");
    EXPECT_TRUE(eng::LogErrors().empty());
}

// Ordinary changes reach the file and then the medium by themselves, with no call of the game;
// MakeDurable syncs at once, and says false at once while the disk refuses.
TEST_F(PrefStoreTest, ChangesAreWrittenAndSyncedByThemselvesAndAtOnceWhenAsked) {
    ASSERT_TRUE(OpenCleanly());
    const int syncsBefore = disk::syncs;
    eng::Prefs().SetInt("SAVE_COINS", 40);
    EXPECT_TRUE(AwaitOnDisk("SAVE_COINS", "40"));
    for (int i = 0; i < 1000 && disk::syncs == syncsBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(disk::syncs, syncsBefore) << "a change written was never synced";

    eng::StoreSettings slow;  // the writer would not write by itself within the test
    slow.gather = slow.syncWithin = std::chrono::milliseconds(60000);
    ASSERT_TRUE(OpenCleanly(slow));
    eng::Prefs().SetInt("savelevel", 5);
    const int syncsAsked = disk::syncs;
    EXPECT_TRUE(eng::Prefs().MakeDurable());
    EXPECT_GT(disk::syncs, syncsAsked);
    EXPECT_EQ(OnDisk("savelevel"), "5");

    disk::fault = disk::Fault::Full;
    eng::Prefs().SetString("SAVE_SKINS", ",Ranger");
    EXPECT_FALSE(eng::Prefs().MakeDurable());
    eng::Prefs().Poll();
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::DiskFull);
    EXPECT_FALSE(eng::Prefs().MakeDurable());  // the pause is not cut short
    disk::fault = disk::Fault::None;
    EXPECT_TRUE(eng::Prefs().Flush());
    EXPECT_TRUE(eng::Prefs().MakeDurable());
    EXPECT_EQ(OnDisk("SAVE_SKINS"), ",Ranger");
}

TEST_F(PrefStoreTest, RandomBytesAreReportedKeptAndReadAsDefaults) {
    eng::Random::Seed(7);
    std::string bytes;
    for (int i = 0; i < 8192; ++i)
        bytes.push_back(static_cast<char>(eng::Random::NextU32()));
    WriteFile(bytes);
    ExpectRejectedAndKept(bytes);
}

TEST_F(PrefStoreTest, TruncatedDatabaseIsReportedKeptAndReadAsDefaults) {
    ASSERT_TRUE(OpenCleanly());
    for (int i = 0; i < 400; ++i)
        eng::Prefs().SetString("key" + std::to_string(i),
                               std::string(100, static_cast<char>('a' + i % 26)));
    eng::SetPrefs(nullptr);
    const std::string whole = ReadFile();
    ASSERT_GT(whole.size(), 16384u);
    for (size_t keep : {whole.size() / 2, size_t{4096}, size_t{50}}) {
        SCOPED_TRACE(keep);
        WriteFile(whole.substr(0, keep));
        ExpectRejectedAndKept(whole.substr(0, keep));
    }
}

// A store another program holds locked is waited for at start: a lock let go within the wait
// costs nothing; one held past it leaves the game on defaults, writing nothing.
TEST_F(PrefStoreTest, ALockedStoreIsWaitedForThenGivenUpOn) {
    ASSERT_TRUE(OpenCleanly());
    eng::Prefs().SetInt("savelevel", 4);
    eng::SetPrefs(nullptr);
    const std::string before = ReadFile();

    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go within the wait" : "held past it");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(letGo ? 300 : 1500));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        });
        eng::ClearLog();
        eng::OpenPrefs(dir_, {std::chrono::milliseconds(letGo ? 3000 : 400)});
        holder.join();
        if (letGo) {
            EXPECT_TRUE(eng::LogErrors().empty()) << eng::LogErrors()[0];
            EXPECT_EQ(eng::Prefs().State(), eng::StoreState::Saving);
            EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 4);
        } else {
            ASSERT_EQ(eng::LogErrors().size(), 1u);
            EXPECT_NE(eng::LogErrors()[0].find("locked"), std::string::npos) << eng::LogErrors()[0];
            EXPECT_EQ(eng::Prefs().State(), eng::StoreState::Unreadable);
            EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 1);
            eng::Prefs().SetInt("savelevel", 1);  // defaults never go over the player's level
        }
        eng::SetPrefs(nullptr);
    }
    EXPECT_EQ(OnDisk("savelevel"), "4");
}

// Another program takes the write lock after the game opened its store: the first refused
// save is reported once, later changes wait with it, and all of them are written once the lock
// is gone.
TEST_F(PrefStoreTest, WritesRefusedByALockWaitAndAreSavedOnceItGoes) {
    ASSERT_TRUE(OpenCleanly());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // The store's writer may be in the middle of its own short transaction as the test asks.
    sqlite3_busy_timeout(other, 5000);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    eng::Prefs().SetInt("SAVE_COINS", 10);
    eng::Prefs().SetString("SAVE_SKINS", "Bob");
    EXPECT_FALSE(eng::Prefs().Flush());
    EXPECT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_TRUE(eng::LogContains("SAVE_COINS"));
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::WriteFailing);
    EXPECT_EQ(eng::Prefs().Status().unsaved, 2u);
    EXPECT_EQ(eng::Prefs().GetInt("SAVE_COINS", 0), 10);
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", ""), "Bob");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(eng::Prefs().Flush());
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::Saving);
    EXPECT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_TRUE(eng::LogContains("saving again"));
    EXPECT_EQ(OnDisk("SAVE_COINS"), "10");
    EXPECT_EQ(OnDisk("SAVE_SKINS"), "Bob");
}

// Coins picked up on a full disk: each reads back at once, the first refusal is reported once,
// the disk is not asked again at every coin, and once there is room every change of the
// session is on disk, the deleted key deleted, as one set.
TEST_F(PrefStoreTest, AFullDiskKeepsEveryChangeAndSavesThemWhenThereIsRoom) {
    eng::StoreSettings settings;
    settings.firstPause = std::chrono::milliseconds(60000);  // no retry of its own in the test
    ASSERT_TRUE(OpenCleanly(settings));
    eng::Prefs().SetInt("savelevel", 2);
    eng::Prefs().SetString("gone", "soon");
    ASSERT_TRUE(eng::Prefs().MakeDurable());
    disk::fault = disk::Fault::Full;
    for (int coins = 1; coins <= 50; ++coins) {
        eng::Prefs().SetInt("SAVE_COINS", coins);
        ASSERT_EQ(eng::Prefs().GetInt("SAVE_COINS", 0), coins);
        if (coins == 1) {
            EXPECT_FALSE(eng::Prefs().Flush());
            disk::writes = 0;
        }
    }
    EXPECT_EQ(disk::writes, 0) << "asked again within the pause after the first refusal";
    eng::Prefs().SetInt("savelevel", 3);
    eng::Prefs().SetString("SAVE_SKINS", ",Ranger");
    eng::Prefs().DeleteKey("gone");
    eng::Prefs().Poll();  // still within the pause: nothing asked
    EXPECT_EQ(disk::writes, 0);
    const eng::StoreStatus status = eng::Prefs().Status();
    EXPECT_EQ(status.state, eng::StoreState::DiskFull);
    EXPECT_EQ(status.unsaved, 4u);
    EXPECT_NE(status.reason.find("full"), std::string::npos) << status.reason;
    ASSERT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_NE(eng::LogErrors()[0].find("kept in memory"), std::string::npos);
    EXPECT_FALSE(eng::Prefs().Flush());  // still full
    EXPECT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_EQ(OnDisk("savelevel"), "2");

    disk::fault = disk::Fault::None;
    EXPECT_TRUE(eng::Prefs().Flush());
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::Saving);
    EXPECT_EQ(eng::LogErrors().size(), 1u);
    ASSERT_TRUE(OpenCleanly());
    EXPECT_EQ(eng::Prefs().GetInt("SAVE_COINS", 0), 50);
    EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 3);
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", ""), ",Ranger");
    EXPECT_FALSE(eng::Prefs().HasKey("gone"));
}

// The pause between tries runs out in time, and Poll, which the game calls every frame, makes
// the next try by itself.
TEST_F(PrefStoreTest, PollRetriesOnceThePauseIsOver) {
    ASSERT_TRUE(OpenCleanly());
    disk::fault = disk::Fault::Full;
    eng::Prefs().SetInt("SAVE_COINS", 7);
    EXPECT_FALSE(eng::Prefs().Flush());
    eng::Prefs().Poll();
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::DiskFull);
    disk::fault = disk::Fault::None;
    const auto start = std::chrono::steady_clock::now();
    while (eng::Prefs().State() != eng::StoreState::Saving &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        eng::Prefs().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::Saving);
    EXPECT_EQ(OnDisk("SAVE_COINS"), "7");
}

// However long the game plays, the write-ahead log is folded back into the file and cut back,
// so the store never takes much more room than a few pages.
TEST_F(PrefStoreTest, TheLogStaysSmallHoweverLongTheGamePlays) {
    ASSERT_TRUE(OpenCleanly());
    const fs::path log = dir_ / (std::string(eng::kPrefsFileName) + "-wal");
    uintmax_t largest = 0;
    // Each save writes a page or two to the log: past a thousand pages, the size at which
    // the log would otherwise first be folded.
    for (int i = 0; i < 650; ++i) {
        eng::Prefs().SetInt("SAVE_COINS", i);
        if (i % 3 == 0) eng::Prefs().SetString("SAVE_SKINS", std::string(i % 200, 'x'));
        eng::Prefs().Flush();  // each its own write, as a slowly played game makes them
        std::error_code ec;
        if (i % 20 == 0) largest = std::max(largest, fs::file_size(log, ec));
    }
    EXPECT_LT(largest, 100u * 1024) << "the log grew to " << largest << " bytes";
    EXPECT_LT(fs::file_size(file_), 32u * 1024);
}

// A second copy of the game on the same data folder reads the first one's progress and writes
// nothing, however it plays; the first goes on saving, and after both a third finds the first
// one's progress.
TEST_F(PrefStoreTest, ASecondGameOnTheSameFolderReadsButNeverWrites) {
    std::unique_ptr<eng::PrefStore> first = eng::OpenSqlitePrefs(file_);
    ASSERT_EQ(first->State(), eng::StoreState::Saving);
    first->SetInt("SAVE_COINS", 100);
    ASSERT_TRUE(first->MakeDurable());
    eng::ClearLog();
    std::unique_ptr<eng::PrefStore> second = eng::OpenSqlitePrefs(file_);
    EXPECT_EQ(second->State(), eng::StoreState::OtherGame);
    ASSERT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_NE(eng::LogErrors()[0].find("another copy of the game"), std::string::npos);
    EXPECT_EQ(second->GetInt("SAVE_COINS", 0), 100);
    second->SetInt("SAVE_COINS", 5);
    second->SetString("SAVE_SKINS", ",Medic");
    EXPECT_EQ(second->GetInt("SAVE_COINS", 0), 5);
    EXPECT_TRUE(second->Flush());
    first->SetInt("savelevel", 3);
    second.reset();
    EXPECT_EQ(OnDisk("SAVE_COINS"), "100");
    first->SetInt("SAVE_COINS", 120);
    first.reset();

    ASSERT_TRUE(OpenCleanly());
    EXPECT_EQ(eng::Prefs().GetInt("SAVE_COINS", 0), 120);
    EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 3);
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", ""), "");
}

// A file the game may read but not write gives its values and is never written to.
TEST_F(PrefStoreTest, AReadOnlyFileOpensReadOnlyWithItsValues) {
    ASSERT_TRUE(OpenCleanly());
    eng::Prefs().SetInt("savelevel", 6);
    eng::SetPrefs(nullptr);
    const std::string before = ReadFile();

    disk::fault = disk::Fault::ReadOnlyFile;
    EXPECT_FALSE(OpenCleanly());
    EXPECT_EQ(eng::Prefs().State(), eng::StoreState::ReadOnly);
    ASSERT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_NE(eng::LogErrors()[0].find("cannot be written"), std::string::npos);
    EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 6);
    eng::Prefs().SetInt("savelevel", 7);
    EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 7);
    EXPECT_TRUE(eng::Prefs().Flush());
    eng::SetPrefs(nullptr);
    disk::fault = disk::Fault::None;
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(OnDisk("savelevel"), "6");
}

// Values a foreign write left in the wrong form: each reads as the nearest sound value, and is
// named once, as an error where the value had to be replaced and a message where it read
// soundly. A write of the key ends it.
TEST_F(PrefStoreTest, ValuesOfTheWrongFormReadSoundlyAndAreNamedOnce) {
    ASSERT_TRUE(OpenCleanly());
    eng::SetPrefs(nullptr);
    enum class Named { No, AsMessage, AsError };
    struct Case {
        const char* key;
        const char* kind;
        const char* stored;  // SQL literal of the stored value
        int reads;           // GetInt(key, 7)
        Named named;
    };
    const Case cases[] = {
        {"big", "int", "3000000000", INT_MAX, Named::AsError},
        {"small", "int", "-3000000000", INT_MIN, Named::AsError},
        {"huge", "int", "1e300", INT_MAX, Named::AsError},
        {"fraction", "int", "12.7", 12, Named::AsError},
        {"words", "int", "'lots'", 7, Named::AsError},
        {"none", "int", "NULL", 7, Named::AsError},
        {"coinsAsText", "text", "'250'", 250, Named::AsMessage},
        {"bigText", "text", "'99999999999'", INT_MAX, Named::AsError},
        {"plain", "int", "42", 42, Named::No},
    };
    for (const Case& c : cases) {
        const std::string column = std::string(c.kind) == "int" ? "int_value" : "text_value";
        Exec("INSERT OR REPLACE INTO prefs (key, kind, " + column + ") VALUES ('" + c.key + "', '" +
             c.kind + "', " + c.stored + ")");
    }
    eng::ClearLog();
    eng::OpenPrefs(dir_);
    auto naming = [](const std::string& key, const auto& lines) {
        return std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            if constexpr (std::is_same_v<std::decay_t<decltype(line)>, std::string>)
                return line.find(key) != std::string::npos;
            else
                return line.text.find(key) != std::string::npos;
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(eng::Prefs().GetInt(c.key, 7), c.reads);
        EXPECT_EQ(eng::Prefs().GetInt(c.key, 7), c.reads);
        const std::string quoted = std::string("\"") + c.key + "\"";
        EXPECT_EQ(naming(quoted, eng::LogEntries()), c.named == Named::No ? 0 : 1);
        EXPECT_EQ(naming(quoted, eng::LogErrors()), c.named == Named::AsError ? 1 : 0);
    }
    EXPECT_EQ(eng::Prefs().GetString("plain", "d"), "d");
    EXPECT_TRUE(eng::LogContains("\"plain\" holds the number 42 where a text belongs"));
    eng::ClearLog();
    eng::Prefs().SetInt("words", 3);
    EXPECT_EQ(eng::Prefs().GetInt("words", 7), 3);
    EXPECT_TRUE(eng::LogEntries().empty());
}

TEST_F(PrefStoreTest, ForeignTableLayoutIsReportedAndKept) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ExpectRejectedAndKept(ReadFile());
    EXPECT_TRUE(eng::LogContains("unexpected table layout"));
}

TEST_F(PrefStoreTest, FolderInPlaceOfTheFileIsReported) {
    fs::create_directory(file_);
    EXPECT_FALSE(OpenCleanly());
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(eng::Prefs().GetInt("mute", 1), 1);
}

TEST_F(PrefStoreTest, DataDirFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(eng::DefaultDataDir(), fs::path("/x/data/duskpatrol"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(eng::DefaultDataDir(), fs::path(std::getenv("HOME")) / ".local/share/duskpatrol");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
