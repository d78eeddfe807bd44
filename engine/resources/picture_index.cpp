/*
 * Answers questions about pictures from a text list at the resource root, without opening the
 * pictures. Each query goes through Current, which reads the list on first use and again when the
 * resource root changes. Read fills two maps from the same lines, one by file and one by folder,
 * both keyed by absolute path. Lookups match only if the caller's key was built the same way, as
 * PictureKey does.
 */
#include "engine/resources/picture_index.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/statics/statics.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kListName = "_picture_sizes.txt";
constexpr std::string_view kSettingsName = "_sprite.json";

struct PictureList {
    bool read = false;
    fs::path root;  // the resource root it was read for
    std::unordered_map<std::string, ListedFolder> byFolder;
    std::unordered_map<std::string, ListedPicture> byFile;
};

PictureList& List() {
    static PictureList list;
    return list;
}

const StaticsOwner kStatics{
    StaticLasting("eng::List()::list (picture sizes)", "unread",
                  "the resource root's list of pictures and folder settings, read once per root"),
};

bool ReadSize(std::string_view text, int& value) {
    // The whole word must be a positive number: "131" passes, while "131px", "0" and "-5" fail.
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && value > 0;
}

// "path width height": the path may hold spaces, the two sizes are the last two words.
bool ParsePicture(std::string_view line, std::string_view& path, int& width, int& height) {
    // Searching from the end keeps spaces in the path: "a b.png 13 20" splits at positions 10 and
    // 7, giving "a b.png", 13 and 20. A space at position 0 is refused, since it would leave no
    // path and second - 1 would wrap.
    const size_t second = line.rfind(' ');
    if (second == std::string_view::npos || second == 0) return false;
    const size_t first = line.rfind(' ', second - 1);
    if (first == std::string_view::npos || first == 0) return false;
    path = line.substr(0, first);
    return ReadSize(line.substr(first + 1, second - first - 1), width) &&
           ReadSize(line.substr(second + 1), height);
}

// "folder/_sprite.json text": the folder's path, or none for the root's own setting.
bool ParseSettings(std::string_view line, std::string_view& folder, std::string_view& text) {
    size_t at = line.find(std::string(kSettingsName) + " ");
    // The name must start the line or follow a slash, so "my_sprite.json" does not count. For
    // "UI/_sprite.json {}" the match is at 3, the folder is "UI" and the text is "{}".
    if (at == std::string_view::npos || (at != 0 && line[at - 1] != '/')) return false;
    folder = line.substr(0, at == 0 ? 0 : at - 1);
    text = line.substr(at + kSettingsName.size() + 1);
    return true;
}

// A path the list gives is relative and plain ("a/b.png"); its key is then the root's key and
// the path, without the cost of normalising every one. Anything else is normalised.
std::string KeyUnder(const std::string& rootKey, std::string_view relative) {
    // The "./" test also catches "../". A harmless name it catches, such as "a./b.png", merely
    // takes the slower route to the same key.
    const bool plain = !relative.empty() && relative.front() != '/' &&
                       relative.find("//") == std::string_view::npos &&
                       relative.find("./") == std::string_view::npos && relative.back() != '.' &&
                       relative.back() != '/';
    if (!plain) return PictureKey(fs::path(rootKey) / fs::path(relative));
    std::string key = rootKey;
    if (key.empty() || key.back() != '/') key += '/';
    key.append(relative);
    return key;
}

void Read(PictureList& list) {
    list = PictureList{};
    // Set before the file is looked for, so a root without a list is remembered too and not probed
    // on every query.
    list.read = true;
    list.root = ResourceRoot();
    const fs::path file = list.root / kListName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    const std::string rootKey = PictureKey(list.root);
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int number = 0;
    // Held back until all lines are read, because a setting may come before its folder's pictures.
    // Settings of folders that list no picture are dropped.
    std::unordered_map<std::string, std::string> settings;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string_view path, text;
        int width = 0, height = 0;
        // Tried first, since a setting's text could itself end in two numbers and pass for a
        // picture.
        if (ParseSettings(line, path, text)) {
            settings[path.empty() ? rootKey : KeyUnder(rootKey, path)] = std::string(text);
            continue;
        }
        if (!ParsePicture(line, path, width, height)) {
            LogError("Picture sizes " + file.string() + ": line " + std::to_string(number) +
                     " is neither \"path width height\" nor a folder's settings; skipped");
            continue;
        }
        std::string key = KeyUnder(rootKey, path);
        const size_t slash = key.rfind('/');
        ListedPicture listed{key.substr(slash + 1), width, height};
        // Taken before key is moved into the map below.
        std::string folder = slash == 0 ? std::string("/") : key.substr(0, slash);
        // The first line for a path wins; skipping a repeat here also keeps it out of the folder's
        // pictures.
        if (!list.byFile.emplace(std::move(key), listed).second) continue;
        list.byFolder[std::move(folder)].pictures.push_back(std::move(listed));
    }
    for (auto& [folder, text] : settings)
        if (auto it = list.byFolder.find(folder); it != list.byFolder.end())
            it->second.settings = std::move(text);
}

const PictureList& Current() {
    PictureList& list = List();
    // A reread replaces both maps, so a pointer from ListedFolderOf holds only until a query made
    // after the root has changed.
    if (!list.read || list.root != ResourceRoot()) Read(list);
    return list;
}

}  // namespace

std::string PictureKey(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    std::string key = (ec ? path : absolute).lexically_normal().string();
    // Makes "a/b/" and "a/b" one key, while the root "/" stays whole.
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

const ListedFolder* ListedFolderOf(const std::string& folderKey) {
    const PictureList& list = Current();
    if (list.byFolder.empty()) return nullptr;
    auto it = list.byFolder.find(folderKey);
    return it == list.byFolder.end() ? nullptr : &it->second;
}

std::optional<ListedPicture> ListedSize(const std::string& fileKey) {
    const PictureList& list = Current();
    if (list.byFile.empty()) return std::nullopt;
    auto it = list.byFile.find(fileKey);
    if (it == list.byFile.end()) return std::nullopt;
    return it->second;
}

std::vector<fs::path> ListedPicturesUnder(const fs::path& folder) {
    // The closing slash keeps "UI" from matching files in "UIOld". Subfolders do match.
    const std::string prefix = PictureKey(folder) + "/";
    std::vector<fs::path> files;
    for (const auto& [key, picture] : Current().byFile)
        if (key.compare(0, prefix.size(), prefix) == 0) files.emplace_back(key);
    // The map has no order of its own, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace eng
