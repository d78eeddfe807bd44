// The preference store's reading: any file found as prefs.sqlite3 either opens (and every key
// the game keeps reads back without failing) or is found unreadable with one error line and
// left as it was.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("dusk_fuzz_prefs_" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void ClearFolder() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(Folder() / (std::string(eng::kPrefsFileName) + suffix), ec);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    ClearFolder();
    const fs::path file = Folder() / eng::kPrefsFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<eng::PrefStore> store = eng::OpenSqlitePrefs(file);
    if (store->State() == eng::StoreState::Unreadable) {
        if (eng::LogErrors().size() != 1 || ReadAll(file) != fuzz::Text(data, size))
            __builtin_trap();
        return 0;
    }
    size_t sum = 0;
    for (const char* key : {"savelevel", "SAVE_COINS", "SAVE_SKINS", "savedifficult", "", "x"}) {
        sum += static_cast<size_t>(store->GetInt(key, 7)) + store->GetString(key, "d").size() +
               store->HasKey(key);
    }
    volatile size_t sink = sum;
    (void)sink;
    return 0;
}
