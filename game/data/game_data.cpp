#include "game/data/game_data.h"

#include <filesystem>

#include "engine/resources/resources.h"

namespace {

// The file a resource path names, for messages: "<root>/Datas/Difficults.json".
std::string FileName(std::string_view path, bool json) {
    std::string name = (eng::ResourceRoot() / std::string(path)).string();
    return name + (json ? ".json" : ".txt");
}

std::optional<std::string> ReadText(std::string_view path, bool json, std::string* error) {
    const std::optional<std::filesystem::path> file = eng::TextAssetFile(path);
    std::error_code ec;
    const std::uintmax_t size = file ? std::filesystem::file_size(*file, ec) : 0;
    // A table that size is a mistake (a log pasted in, a wrong file copied over); reading and
    // parsing it would take many times its size in memory, so it is refused unread.
    if (file && !ec && size > MAX_DATA_FILE_BYTES) {
        if (error)
            *error = "data file " + file->string() + " is " + std::to_string(size) +
                     " bytes, above the limit of " + std::to_string(MAX_DATA_FILE_BYTES) +
                     " (4 MiB); it is not read";
        return std::nullopt;
    }
    std::optional<std::string> text = file ? eng::LoadText(path) : std::nullopt;
    if (!text && error) *error = "data file " + FileName(path, json) + " is missing";
    return text;
}

}  // namespace

std::optional<std::string> ReadDataText(std::string_view path, std::string* error) {
    return ReadText(path, false, error);
}

std::optional<eng::JsonNode> ReadDataJson(std::string_view path, std::string* error) {
    const std::optional<std::string> text = ReadText(path, true, error);
    if (!text) return std::nullopt;
    std::string reason;
    eng::JsonNode root = eng::JsonNode::Parse(*text, &reason);
    if (!reason.empty()) {
        if (error) *error = "data file " + FileName(path, true) + " is not valid JSON: " + reason;
        return std::nullopt;
    }
    return root;
}

bool CheckGameDataFiles(std::string* error) {
    for (const GameDataFile& file : GAME_DATA_FILES) {
        const bool ok = file.json ? ReadDataJson(file.path, error).has_value()
                                  : ReadDataText(file.path, error).has_value();
        if (!ok) {
            if (error) *error = "the game cannot start: " + *error;
            return false;
        }
    }
    return true;
}
