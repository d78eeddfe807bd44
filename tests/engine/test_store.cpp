#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace {

class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "dusk_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = dir_ / eng::kPrefsFileName;
        eng::SetLogEcho(false);
        eng::ClearLog();
    }
    void TearDown() override {
        eng::SetPrefs(nullptr);
        fs::remove_all(dir_);
    }

    std::string ReadFile() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::string& bytes) const {
        std::ofstream(file_, std::ios::binary) << bytes;
    }
    // Opens the store as the game does and says whether it came up without an error line.
    bool OpenCleanly() {
        eng::ClearLog();
        eng::OpenPrefs(dir_);
        return eng::LogErrors().empty();
    }
    void ExpectRejectedAndKept(const std::string& bytes) {
        EXPECT_FALSE(OpenCleanly());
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

// A write that returned survives the writer being killed at once, even while it keeps writing.
TEST_F(PrefStoreTest, WriteSurvivesSigkillRightAfterItReturned) {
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

TEST_F(PrefStoreTest, LockedDatabaseIsReportedAndReadAsDefaults) {
    ASSERT_TRUE(OpenCleanly());
    eng::Prefs().SetInt("savelevel", 4);
    eng::SetPrefs(nullptr);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(OpenCleanly());
    ASSERT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_NE(eng::LogErrors()[0].find("locked"), std::string::npos) << eng::LogErrors()[0];
    EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_TRUE(OpenCleanly());
    EXPECT_EQ(eng::Prefs().GetInt("savelevel", 1), 4);
}

// Another process takes the write lock after the game opened its store: saves fail, are
// reported once, and the session keeps its values.
TEST_F(PrefStoreTest, FailedWritesAreReportedOnceAndKeptForTheSession) {
    ASSERT_TRUE(OpenCleanly());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    eng::Prefs().SetInt("SAVE_COINS", 10);
    eng::Prefs().SetString("SAVE_SKINS", "Bob");
    EXPECT_EQ(eng::LogErrors().size(), 1u);
    EXPECT_TRUE(eng::LogContains("SAVE_COINS"));
    EXPECT_EQ(eng::Prefs().GetInt("SAVE_COINS", 0), 10);
    EXPECT_EQ(eng::Prefs().GetString("SAVE_SKINS", ""), "Bob");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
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
