// The designer's faults in the data files, each named in one line when the game starts, while
// the game goes on reading every value as it always has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "game/data/data_check.h"
#include "game/data/difficult_manager.h"
#include "game/data/game_data.h"
#include "scene/game_scene.h"
#include "tests/game/game_test_support.h"

namespace {

using Lines = std::vector<std::string>;

// One sound row, with `change` spliced in before its closing brace (a later duplicate key
// wins in the parser, so a change can override a field), or with `drop` taken out.
std::string Table(const std::string& change, const std::string& drop = "") {
    // The row is left open, with no closing brace, so that more fields can still be appended. Its
    // values are sound ones: the minimum interval 3.0 lies below the maximum 4.5, and the four
    // kind weights 90, 0, 5 and 5 add up to 100.
    std::string row = R"({"targetEnemies": 20, "enemySpawnIntervalMin": 3.0,
        "enemySpawnIntervalMax": 4.5, "percentSpawnAround": 25, "enemySpeedExtra": 0.8,
        "percentZombie": 90, "percentZombieIdle": 0, "percentZombieRun": 5, "percentDuck": 5)";
    if (!drop.empty()) {
        // The quotes are part of the search, so dropping "percentZombie" cannot hit
        // "percentZombieIdle" or "percentZombieRun". The name must be a field of the row:
        // otherwise the position is npos and erase throws std::out_of_range.
        const size_t at = row.find("\"" + drop + "\"");
        const size_t comma = row.find(',', at);
        // The comma after the value goes too, so the next field follows the previous one directly
        // and the text still parses.
        row.erase(at, comma == std::string::npos ? std::string::npos : comma - at + 1);
    }
    // The joining comma is written only when there is a change, since a trailing comma would not
    // be valid JSON. With "targetEnemies": 0 as the change, the row holds that key twice, first 20
    // and then 0, and reads as 0.
    return R"({"DIFFICULT": [)" + row + (change.empty() ? "" : ", " + change) + "}]}";
}

// Parses the text first, so the messages quote the parsed value and not the spelling in the file:
// 1e300 is reported as 1e+300.
Lines Difficults(const std::string& text) {
    return CheckDifficultsData(eng::JsonNode::Parse(text));
}

// Whole lists are compared, so a case fails on an extra line or a different order as well as on a
// missing line. Messages count rows from 1, while the code indexes them from 0.
TEST(DataCheck, DifficultyRowsAreCheckedFieldByField) {
    const std::string file = "Datas/Difficults.json: ";
    struct Case {
        std::string text;
        Lines want;
    };
    // Each case spoils the sound row in one place, and the untouched fields take part in the
    // result. A minimum of 5.0 is reported against the row's own maximum of 4.5, while 0 and 0
    // give two range lines but none about their order, as equal bounds are allowed. A percentDuck
    // of 101 brings the weights to 196, yet just the field's own range is reported. A misspelt key
    // gives two lines, one for the field now missing and one for the unknown key.
    const Case cases[] = {
        {Table(""), {}},
        {Table(R"("targetEnemies": 0)"),
         {file + R"(row 1: "targetEnemies" is 0; it must be at least 1)"}},
        {Table(R"("targetEnemies": -3)"),
         {file + R"(row 1: "targetEnemies" is -3; it must be at least 1)"}},
        {Table(R"("targetEnemies": "20")"),
         {file + R"(row 1: "targetEnemies" is "20", not a number; it reads as 0)"}},
        {Table(R"("enemySpawnIntervalMin": -1.0)"),
         {file + R"(row 1: "enemySpawnIntervalMin" is -1.0; it must be above 0)"}},
        {Table(R"("enemySpawnIntervalMin": 0, "enemySpawnIntervalMax": 0)"),
         {file + R"(row 1: "enemySpawnIntervalMin" is 0; it must be above 0)",
          file + R"(row 1: "enemySpawnIntervalMax" is 0; it must be above 0)"}},
        {Table(R"("enemySpawnIntervalMin": 5.0)"),
         {file + R"(row 1: "enemySpawnIntervalMin" 5.0 is above "enemySpawnIntervalMax" 4.5)"}},
        {Table(R"("enemySpeedExtra": 1e300)"),
         {file + R"(row 1: "enemySpeedExtra" is 1e+300, too large to be finite; it reads as 0)"}},
        {Table(R"("enemySpeedExtra": null)"),
         {file + R"(row 1: "enemySpeedExtra" is null, not a number; it reads as 0)"}},
        {Table(R"("percentDuck": 101)"),
         {file + R"(row 1: "percentDuck" is 101; it must be from 0 to 100)"}},
        {Table(R"("percentSpawnAround": -1)"),
         {file + R"(row 1: "percentSpawnAround" is -1; it must be from 0 to 100)"}},
        {Table(R"("percentZombei": 90)", "percentZombie"),
         {file + R"(row 1: "percentZombie" is missing; it reads as 0)",
          file + R"(row 1: unknown key "percentZombei" (nearest known key: "percentZombie"); )"
                 "it is not read"}},
        {R"({"DIFFICULT": []})", {file + R"("DIFFICULT" has no rows)"}},
        {R"({"Difficult": []})",
         {file + R"(unknown key "Difficult" (nearest known key: "DIFFICULT"); it is not read)",
          file + R"("DIFFICULT" is missing; the game has no difficulty rows)"}},
        {R"({"DIFFICULT": {"targetEnemies": 5}})",
         {file + R"("DIFFICULT" is {"targetEnemies":5}, not a list of rows; the game has no )"
                 "difficulty rows"}},
        {R"({"DIFFICULT": [7]})", {file + "row 1: is 7, not an object; every field reads as 0"}},
    };
    // The text is printed on failure because the cases have no names of their own.
    for (const Case& c : cases)
        EXPECT_EQ(Difficults(c.text), c.want) << c.text;
}

TEST(DataCheck, AFaultyRowStillReadsAsBeforeButNothingEndless) {
    // Three kinds of fault in one row, to show that each field is read by itself: text in place of
    // a number, a number out of range, and a number that fits a double but lies beyond the largest
    // float, about 3.4e38.
    const eng::JsonNode rows = eng::JsonNode::Parse(
        Table(R"("targetEnemies": "20", "enemySpawnIntervalMin": -1, "enemySpeedExtra": 1e300)"));
    const SCR_Difficult row(rows["DIFFICULT"][0]);
    EXPECT_EQ(row.targetEnemies, 0) << "a text in a number field reads as 0: never finishes";
    EXPECT_EQ(row.enemySpawnIntervalMin, -1.0f) << "an out-of-range value is kept";
    EXPECT_EQ(row.enemySpeedExtra, 0.0f) << "a value no float holds reads as 0";
}

TEST(DataCheck, EnemySectionsAndTheirNumbers) {
    const std::string file = "Datas/Enemies.json: ";
    // Fields only, without the braces around them, so the same text can serve the Normal and Duck
    // sections and be the start of Dog's.
    const std::string normal = R"("maxHealth": 3, "speedMVMin": 1.6, "speedMVMax": 2.4,
        "isFollowPlayer": true)";
    const std::string dog = normal + R"(, "chargePrepareDistance": 7.0, "preparationTime": 0.8,
        "chargeDistance": 10.0, "chargeSpeed": 14.0)";
    // The first argument lands inside Normal's object and the second after Dog's closing brace, at
    // the top level. Both follow something already written, so each must begin with its own comma
    // or be empty.
    const auto file_with = [&](const std::string& normalExtra, const std::string& rest) {
        return R"({"Normal": {)" + normal + normalExtra + R"(}, "Dog": {)" + dog + "}" + rest + "}";
    };
    // Bomb is sound when empty because no key is read from it, whereas Duck needs the same fields
    // as Normal.
    const std::string sound = file_with("", R"(, "Bomb": {}, "Duck": {)" + normal + "}");
    struct Case {
        std::string text;
        Lines want;
    };
    // The later duplicate wins here too, so a speedMVMin of 3 replaces 1.6 and ends up above the
    // maximum of 2.4. In the last case "Duk" causes two lines, an unknown key and a missing "Duck"
    // section, with the unknown key reported before the sections.
    const Case cases[] = {
        {sound, {}},
        {file_with(R"(, "maxHealth": 0)", R"(, "Bomb": {}, "Duck": {)" + normal + "}"),
         {file + R"("Normal": "maxHealth" is 0; it must be at least 1)"}},
        {file_with(R"(, "speedMVMin": 3)", R"(, "Bomb": {}, "Duck": {)" + normal + "}"),
         {file + R"("Normal": "speedMVMin" 3 is above "speedMVMax" 2.4)"}},
        {file_with(R"(, "isFollowPlayer": 1)", R"(, "Bomb": {}, "Duck": {)" + normal + "}"),
         {file + R"("Normal": "isFollowPlayer" is 1, not true or false; it reads as true)"}},
        {file_with(R"(, "maxHelth": 9)", R"(, "Bomb": {"hp": 1}, "Duck": {)" + normal + "}"),
         {file + R"("Normal": unknown key "maxHelth" (nearest known key: "maxHealth"); it is )"
                 "not read",
          file + R"("Bomb": unknown key "hp" (no key is read here); it is not read)"}},
        {file_with("", R"(, "Bomb": 0, "Duk": {)" + normal + "}"),
         {file + R"(unknown key "Duk" (nearest known key: "Duck"); it is not read)",
          file + R"("Bomb": is 0, not an object; every field reads as 0)",
          file + R"(section "Duck" is missing; its enemies get no numbers and say so at every )"
                 "placing"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckEnemiesData(eng::JsonNode::Parse(c.text)), c.want) << c.text;
}

TEST(DataCheck, ShopEntriesAndTheirPrices) {
    const std::string file = "Datas/ItemShop.json: ";
    // Stands in for the names in Datas/CharacterDatas.txt: an id must match one of them, and the
    // nearest one is offered when it does not.
    const Lines names = {"Default", "Ranger", "Skater"};
    struct Case {
        const char* text;
        Lines want;
    };
    // A misspelt id such as "Rangr" leaves its price without a skin, and a misspelt "price" leaves
    // the skin at 0. In the second to last case the repeated "Ranger" has no price at all, yet no
    // line is expected for it.
    const Case cases[] = {
        {R"({"Character": [{"id": "Default", "price": 0}, {"id": "Ranger", "price": 1500}]})", {}},
        {R"({"Character": [{"id": "Rangr", "price": 1500}]})",
         {file + R"(entry 1 ("Rangr"): the id is not in Datas/CharacterDatas.txt (nearest )"
                 R"(name: "Ranger"); no skin has this price)"}},
        {R"({"Character": [{"id": "Ranger", "price": "1500"}]})",
         {file + R"(entry 1 ("Ranger"): "price" is "1500", not a number; it reads as 0)"}},
        {R"({"Character": [{"id": "Skater", "price": -5}]})",
         {file + R"(entry 1 ("Skater"): "price" is -5; it must be 0 or more)"}},
        {R"({"Character": [{"id": "Skater", "prise": 500}]})",
         {file + R"(entry 1 ("Skater"): "price" is missing; it reads as 0)",
          file + R"(entry 1 ("Skater"): unknown key "prise" (nearest known key: "price"); it )"
                 "is not read"}},
        // Entries the loader leaves out (no text id, an id again) are the loader's to report.
        {R"({"Character": [{"price": 5}, {"id": "Ranger", "price": 1}, {"id": "Ranger"}]})", {}},
        {R"({"Characters": []})",
         {file + R"(unknown key "Characters" (nearest known key: "Character"); it is not read)",
          file + R"("Character" is missing; every skin is free)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckItemShopData(eng::JsonNode::Parse(c.text), names), c.want) << c.text;
}

TEST(DataCheck, CharacterNamesWithStrayCharactersOrNone) {
    const std::string file = "Datas/CharacterDatas.txt: ";
    struct Case {
        const char* text;
        Lines want;
    };
    // The text is split at commas alone, so a comma at the end makes one more, empty name, and an
    // empty file counts as one empty name. Line breaks are shown escaped to keep the message on
    // one line, and the bytes ff and fe, which cannot occur in UTF-8, each appear as the
    // replacement character U+FFFD.
    const Case cases[] = {
        {"Default,Ranger,Medic", {}},
        {"Default,Ranger,Skater\r\n",
         {file + R"(name 3: "Skater\r\n" holds a space or line break; names are not trimmed, so )"
                 "it finds no sprites"}},
        {"Default, Ranger,",
         {file + R"(name 2: " Ranger" holds a space or line break; names are )"
                 "not trimmed, so it finds no sprites",
          file + R"(name 3: is empty (a "," too many?); the shop shows an )"
                 "empty skin"}},
        {"", {file + R"(name 1: is empty (a "," too many?); the shop shows an empty skin)"}},
        {"Default,\xff\xfe x",
         {file + "name 2: \"\xEF\xBF\xBD\xEF\xBF\xBD x\" holds a space or "
                 "line break; names are not trimmed, so it finds no "
                 "sprites"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCharacterDatasData(c.text), c.want) << c.text;
}

TEST(DataCheck, NearestKeyIgnoresCaseAndTakesTheFirstOnATie) {
    // The order matters: "speedMV" is three letters short of both speedMVMin and speedMVMax, and
    // the earlier entry wins. With no known keys the answer is an empty string.
    const std::vector<std::string_view> known = {"speedMVMin", "speedMVMax", "maxHealth"};
    EXPECT_EQ(NearestKey("SPEEDMVMAX", known), "speedMVMax");
    EXPECT_EQ(NearestKey("speedMV", known), "speedMVMin");
    EXPECT_EQ(NearestKey("health", known), "maxHealth");
    EXPECT_EQ(NearestKey("x", {}), "");
}

// The fuzzers start from sound seeds that hold every enemy kind's section and weight, so a kind
// added to the table is fuzzed from the first run on.
TEST(DataCheck, TheFuzzSeedsHoldEveryEnemyKind) {
    // The corpus folder is a sibling of the test data folder. That path must not end in a slash,
    // or parent_path would strip just the slash and stay inside the folder.
    const std::filesystem::path corpus =
        std::filesystem::path(DUSK_TEST_DATA).parent_path() / "fuzz" / "corpus";
    // The two checks share one signature, so a function pointer pairs each seed with the check for
    // its content. The copies under json are held to the same rules as those in the folders of
    // their own.
    const struct {
        const char* seed;
        Lines (*check)(const eng::JsonNode&);
    } seeds[] = {
        {"enemies/Enemies.json", CheckEnemiesData},
        {"json/Enemies.json", CheckEnemiesData},
        {"difficults/Difficults.json", CheckDifficultsData},
        {"json/Difficults.json", CheckDifficultsData},
    };
    for (const auto& s : seeds) {
        std::ifstream in(corpus / s.seed);
        // Stops here if the file cannot be opened, since reading on would give an empty text and a
        // misleading list of faults.
        ASSERT_TRUE(in) << s.seed;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(s.check(eng::JsonNode::Parse(text)), Lines{}) << s.seed;
    }
}

class DataFilesTest : public game_test::GameTest {};

// The start says each fault once, goes on, and the game then reads the files as before.
TEST_F(DataFilesTest, TheStartLogsEveryFaultAndGoesOn) {
    Write("Datas/Difficults.json", Table(R"("targetEnemies": 0)"));
    Write("Datas/CharacterDatas.txt", "Default,Skater\r\n");
    // Cleared after the files are written and before the check, so the errors compared below come
    // from this one call.
    eng::ClearLog();
    std::string error;
    // Faults in the values are logged but do not make the check fail; it still returns true.
    ASSERT_TRUE(game::CheckGameData(&error)) << error;
    // One line for each spoilt file, the difficulties before the character names. The comparison
    // is exact, so a fault logged twice would fail.
    const Lines want = {
        R"(Datas/Difficults.json: row 1: "targetEnemies" is 0; it must be at least 1)",
        R"(Datas/CharacterDatas.txt: name 2: "Skater\r\n" holds a space or line break; names )"
        "are not trimmed, so it finds no sprites",
    };
    Lines errors = eng::LogErrors();
    // The small test files have other faults of their own (the fixture's enemy sections).
    std::erase_if(errors, [](const std::string& line) { return line.starts_with("Datas/Ene"); });
    EXPECT_EQ(errors, want);
}

TEST_F(DataFilesTest, AFileAboveFourMebibytesIsRefusedUnread) {
    const std::string name = "Datas/Enemies.json";
    {
        // The inner block closes the stream, which writes out what is still buffered; without it
        // the size measured below could be too small.
        std::ofstream out(root_ / name);
        // The padding alone is as long as the limit, and the 23 characters of JSON around it push
        // the file over. The text stays well-formed, so its size is what gets it refused.
        out << "{\"Normal\": {\"pad\": \"" << std::string(MAX_DATA_FILE_BYTES, ' ') << "\"}}";
    }
    std::string error;
    EXPECT_FALSE(CheckGameDataFiles(&error));
    const std::string size = std::to_string(std::filesystem::file_size(root_ / name));
    EXPECT_NE(error.find("Datas/Enemies.json is " + size +
                         " bytes, above the limit of 4194304 (4 MiB); it is not read"),
              std::string::npos)
        << error;
    // The same file at a small size passes, so the refusal does not outlast the oversized file.
    // The empty section is no obstacle either.
    Write(name, R"({"Normal": {}})");
    EXPECT_TRUE(CheckGameDataFiles(&error)) << error;
}

}  // namespace
