#pragma once
// The game's four data files, by resource path without extension, and the start-up check that
// they can all be read: the game cannot start without them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

struct GameDataFile {
    const char* path;  // resource path, as the modules ask for it
    bool json;         // JSON, or a plain text
};

inline constexpr const char* DIFFICULTS_PATH = "Datas/Difficults";
inline constexpr const char* CHARACTER_DATAS_PATH = "Datas/CharacterDatas";
inline constexpr const char* ENEMIES_PATH = "Datas/Enemies";
inline constexpr const char* ITEM_SHOP_PATH = "Datas/ItemShop";

inline constexpr GameDataFile GAME_DATA_FILES[] = {
    {DIFFICULTS_PATH, true},
    {CHARACTER_DATAS_PATH, false},
    {ENEMIES_PATH, true},
    {ITEM_SHOP_PATH, true},
};

// No data file may be larger: a bigger one is refused before it is read.
inline constexpr std::uintmax_t MAX_DATA_FILE_BYTES = 4u << 20;

// The text of a data file; nothing, with `error` naming the file, when it is missing or larger
// than MAX_DATA_FILE_BYTES.
std::optional<std::string> ReadDataText(std::string_view path, std::string* error);
// The parsed root of a JSON data file; nothing, with `error` naming the file and the reason,
// when it is missing or not valid JSON.
std::optional<eng::JsonNode> ReadDataJson(std::string_view path, std::string* error);
// Whether every data file can be read (and parsed); false with one line about the first that
// cannot.
bool CheckGameDataFiles(std::string* error);
