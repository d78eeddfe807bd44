#pragma once
// The designer's faults in the four data files, named once when the game starts.
//
// Every value the game reads from a data file is checked against its form and range: a number
// where a number belongs, finite, counts and kill targets at least 1, percentages from 0 to 100,
// no lower end above its upper end, only known keys (an unknown one is named with the nearest
// known key, as a misspelling usually is). Each fault is one line naming the file, the row or
// entry, the field and the value. The check changes nothing: the game still reads every value
// by the JSON reading rules (a text in a number field and a missing key read as 0, a number too
// large to be finite reads as 0), so a faulty file plays as it always did, but says why.
//
// docs/data.md lists every check with its range and what the game does with a faulty value.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

// "Datas/Difficults.json": the root holds "DIFFICULT", a non-empty list of rows.
std::vector<std::string> CheckDifficultsData(const eng::JsonNode& root);
// "Datas/Enemies.json": every enemy kind's section and its numbers, in the kinds' order.
std::vector<std::string> CheckEnemiesData(const eng::JsonNode& root);
// "Datas/ItemShop.json": the "Character" entries; each id must be one of `characterNames`. An
// entry without a text id, or with an id already listed, is the item loader's to report.
std::vector<std::string> CheckItemShopData(const eng::JsonNode& root,
                                           const std::vector<std::string>& characterNames);
// "Datas/CharacterDatas.txt": a name that is empty or holds a space or line break (nothing is
// trimmed, so "Skater\r\n" is a name of its own, with no sprites). Repeats and a list without
// "Default" are the animation loader's to report.
std::vector<std::string> CheckCharacterDatasData(std::string_view text);

// Reads the four data files and checks them all, in the order the game loads them. A file that
// cannot be read or parsed is left out here: CheckGameDataFiles stops the start for it.
std::vector<std::string> CheckGameDataValues();

// The key of `known` nearest to `key` by edit distance, ignoring case; the first on a tie.
std::string_view NearestKey(std::string_view key, const std::vector<std::string_view>& known);
