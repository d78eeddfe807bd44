#include "engine/resources/picture_index.h"

#include <charconv>
#include <fstream>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/statics/statics.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kListName = "_picture_sizes.txt";

struct PictureList {
    bool read = false;
    fs::path root;  // the resource root it was read for
    std::unordered_map<std::string, std::vector<ListedPicture>> byFolder;
    std::unordered_map<std::string, ListedPicture> byFile;
};

PictureList& List() {
    static PictureList list;
    return list;
}

const StaticsOwner kStatics{
    StaticLasting("eng::List()::list (picture sizes)", "unread",
                  "the resource root's list of picture sizes, read once per root"),
};

bool ReadSize(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && value > 0;
}

// "path width height": the path may hold spaces, the two sizes are the last two words.
bool ParseLine(std::string_view line, std::string& path, int& width, int& height) {
    const size_t second = line.rfind(' ');
    if (second == std::string_view::npos || second == 0) return false;
    const size_t first = line.rfind(' ', second - 1);
    if (first == std::string_view::npos || first == 0) return false;
    path = std::string(line.substr(0, first));
    return ReadSize(line.substr(first + 1, second - first - 1), width) &&
           ReadSize(line.substr(second + 1), height);
}

void Read(PictureList& list) {
    list = PictureList{};
    list.read = true;
    list.root = ResourceRoot();
    const fs::path file = list.root / kListName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string path;
        int width = 0, height = 0;
        if (!ParseLine(line, path, width, height)) {
            LogError("Picture sizes " + file.string() + ": line " + std::to_string(number) +
                     " is not \"path width height\"; that picture is read from its file");
            continue;
        }
        const fs::path picture = list.root / fs::path(path);
        ListedPicture listed{picture.filename().string(), width, height};
        std::string key = PictureKey(picture);
        if (!list.byFile.emplace(key, listed).second) continue;
        list.byFolder[PictureKey(picture.parent_path())].push_back(std::move(listed));
    }
}

const PictureList& Current() {
    PictureList& list = List();
    if (!list.read || list.root != ResourceRoot()) Read(list);
    return list;
}

}  // namespace

std::string PictureKey(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal().string();
}

const std::vector<ListedPicture>* ListedPicturesIn(const fs::path& folder) {
    const PictureList& list = Current();
    if (list.byFolder.empty()) return nullptr;
    std::string key = PictureKey(folder);
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    auto it = list.byFolder.find(key);
    return it == list.byFolder.end() ? nullptr : &it->second;
}

std::optional<ListedPicture> ListedSize(const fs::path& file) {
    const PictureList& list = Current();
    if (list.byFile.empty()) return std::nullopt;
    auto it = list.byFile.find(PictureKey(file));
    if (it == list.byFile.end()) return std::nullopt;
    return it->second;
}

}  // namespace eng
