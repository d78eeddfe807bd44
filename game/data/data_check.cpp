#include "game/data/data_check.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "game/core/enemy_kinds.h"
#include "game/data/game_data.h"
#include "game/data/text.h"

namespace {

// What a number field may hold. Whole counts and percentages are read as ints, the rest as
// floats (single precision).
enum class Form {
    Count,     // a whole number, at least 1: kill targets, health
    Percent,   // a whole number from 0 to 100
    Interval,  // seconds above 0: a wait of 0 would place a group every frame
    Amount,    // 0 or more: speeds, distances, times
    Price,     // a whole number of coins, 0 or more (0 is free)
    Bool,      // true or false
};

struct Field {
    const char* key;
    Form form;
};

// A lower end and the upper end it may not pass.
struct Span {
    const char* low;
    const char* high;
};

constexpr Field DIFFICULT_FIELDS[] = {
    {"targetEnemies", Form::Count},
    {"enemySpawnIntervalMin", Form::Interval},
    {"enemySpawnIntervalMax", Form::Interval},
    {"percentSpawnAround", Form::Percent},
    {"enemySpeedExtra", Form::Amount},
};
constexpr Span DIFFICULT_SPANS[] = {{"enemySpawnIntervalMin", "enemySpawnIntervalMax"}};

constexpr Field WALK_FIELDS[] = {
    {"maxHealth", Form::Count},
    {"speedMVMin", Form::Amount},
    {"speedMVMax", Form::Amount},
    {"isFollowPlayer", Form::Bool},
};
constexpr Field CHARGE_FIELDS[] = {
    {"chargePrepareDistance", Form::Amount},
    {"preparationTime", Form::Amount},
    {"chargeDistance", Form::Amount},
    {"chargeSpeed", Form::Amount},
};
constexpr Span ENEMY_SPANS[] = {{"speedMVMin", "speedMVMax"}};

// A row's keys: the fields above, then each enemy kind's weight in the kinds' order.
std::vector<Field> DifficultFields() {
    std::vector<Field> fields(std::begin(DIFFICULT_FIELDS), std::end(DIFFICULT_FIELDS));
    for (const EnemyKind& kind : ENEMY_KINDS)
        fields.push_back({kind.weightKey, Form::Percent});
    return fields;
}

// The keys a kind's section holds, by what its enemies read.
std::vector<Field> SectionFields(EnemyNumbers numbers) {
    std::vector<Field> fields;
    if (numbers == EnemyNumbers::NONE) return fields;
    fields.assign(std::begin(WALK_FIELDS), std::end(WALK_FIELDS));
    if (numbers == EnemyNumbers::WALK_CHARGE)
        fields.insert(fields.end(), std::begin(CHARGE_FIELDS), std::end(CHARGE_FIELDS));
    return fields;
}

constexpr Field PRICE_FIELD = {"price", Form::Price};

// A value as the designer wrote it, short enough for one line.
std::string ValueText(const eng::JsonNode& node) {
    const nlohmann::ordered_json* raw = node.Raw();
    if (!raw) return "missing";
    std::string text = raw->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr size_t kLongest = 60;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// A name or key in quotes, its line breaks and other control characters escaped so the fault
// stays on one line; bytes that are not UTF-8 (a name list is raw text) show as U+FFFD.
std::string Quoted(std::string_view key) {
    return nlohmann::json(std::string(key))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Holds(const eng::JsonNode& object, std::string_view key) {
    const nlohmann::ordered_json* raw = object.Raw();
    return raw && raw->is_object() && raw->contains(key);
}

// Collects the lines of one file, each prefixed with the file's name.
class Report {
  public:
    explicit Report(const char* file) : file_(file) {}

    void Say(const std::string& where, const std::string& what) {
        lines_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    std::vector<std::string> Lines() && { return std::move(lines_); }

    // One field of an object; nothing to say when it is sound.
    void CheckField(const std::string& where, const eng::JsonNode& object, const Field& field) {
        const eng::JsonNode node = object[field.key];
        const std::string name = Quoted(field.key);
        if (!Holds(object, field.key)) {
            Say(where,
                name + " is missing; it reads as " + (field.form == Form::Bool ? "false" : "0"));
            return;
        }
        const std::string value = ValueText(node);
        if (field.form == Form::Bool) {
            if (!node.IsBool())
                Say(where, name + " is " + value + ", not true or false; it reads as " +
                               (node.AsBool() ? "true" : "false"));
            return;
        }
        if (!node.IsNumber()) {
            Say(where, name + " is " + value + ", not a number; it reads as 0");
            return;
        }
        const bool asFloat = field.form == Form::Interval || field.form == Form::Amount;
        if (!node.IsFiniteNumber(asFloat)) {
            Say(where, name + " is " + value + ", too large to be finite; it reads as 0");
            return;
        }
        const std::string range = RangeFault(field.form, node);
        if (!range.empty()) Say(where, name + " is " + value + "; " + range);
    }

    void CheckFields(const std::string& where, const eng::JsonNode& object,
                     const std::vector<Field>& fields) {
        for (const Field& field : fields)
            CheckField(where, object, field);
        std::vector<std::string_view> known;
        for (const Field& field : fields)
            known.push_back(field.key);
        CheckKeys(where, object, known);
    }

    // Keys the game does not read: usually a misspelt known one, whose value then reads as 0.
    void CheckKeys(const std::string& where, const eng::JsonNode& object,
                   const std::vector<std::string_view>& known) {
        for (const std::string& key : object.Keys()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            const std::string_view nearest = NearestKey(key, known);
            Say(where, "unknown key " + Quoted(key) +
                           (nearest.empty() ? std::string(" (no key is read here)")
                                            : " (nearest known key: " + Quoted(nearest) + ")") +
                           "; it is not read");
        }
    }

    void CheckSpan(const std::string& where, const eng::JsonNode& object, const Span& span) {
        const eng::JsonNode low = object[span.low], high = object[span.high];
        if (!low.IsFiniteNumber(true) || !high.IsFiniteNumber(true)) return;  // said already
        if (low.AsFloat() > high.AsFloat())
            Say(where, Quoted(span.low) + " " + ValueText(low) + " is above " + Quoted(span.high) +
                           " " + ValueText(high));
    }

  private:
    // Why a finite number is out of its field's range; empty when it is in range.
    static std::string RangeFault(Form form, const eng::JsonNode& node) {
        switch (form) {
            case Form::Count:
                return node.AsInt() >= 1 ? "" : "it must be at least 1";
            case Form::Percent:
                return node.AsInt() >= 0 && node.AsInt() <= 100 ? "" : "it must be from 0 to 100";
            case Form::Interval:
                return node.AsFloat() > 0 ? "" : "it must be above 0";
            case Form::Amount:
            case Form::Price:
                return node.AsFloat() >= 0 ? "" : "it must be 0 or more";
            case Form::Bool:
                break;
        }
        return "";
    }

    std::string file_;
    std::vector<std::string> lines_;
};

std::string Row(int index) {
    return "row " + std::to_string(index + 1);
}

// Is `name` one that finds no sprite folder however the folders are named: empty, or with a
// blank or line break that nobody sees in the file?
bool HasStrayCharacters(const std::string& name) {
    return name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
               return std::isspace(static_cast<unsigned char>(c)) != 0;
           });
}

}  // namespace

std::string_view NearestKey(std::string_view key, const std::vector<std::string_view>& known) {
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    std::string_view best;
    size_t bestDistance = SIZE_MAX;
    for (std::string_view candidate : known) {
        // Levenshtein distance over one row at a time.
        std::vector<size_t> row(candidate.size() + 1);
        for (size_t j = 0; j < row.size(); ++j)
            row[j] = j;
        for (size_t i = 1; i <= key.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= candidate.size(); ++j) {
                const size_t above = row[j];
                const size_t change = lower(key[i - 1]) == lower(candidate[j - 1]) ? 0 : 1;
                row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + change});
                diagonal = above;
            }
        }
        if (row.back() < bestDistance) {
            bestDistance = row.back();
            best = candidate;
        }
    }
    return best;
}

std::vector<std::string> CheckDifficultsData(const eng::JsonNode& root) {
    Report report("Datas/Difficults.json");
    const eng::JsonNode rows = root["DIFFICULT"];
    report.CheckKeys("", root, {"DIFFICULT"});
    if (!Holds(root, "DIFFICULT")) {
        report.Say("", "\"DIFFICULT\" is missing; the game has no difficulty rows");
        return std::move(report).Lines();
    }
    if (!rows.IsArray()) {
        report.Say("", "\"DIFFICULT\" is " + ValueText(rows) +
                           ", not a list of rows; the game has no difficulty rows");
        return std::move(report).Lines();
    }
    if (rows.Count() == 0) report.Say("", "\"DIFFICULT\" has no rows");
    const std::vector<Field> fields = DifficultFields();
    for (int i = 0; i < rows.Count(); ++i) {
        const eng::JsonNode row = rows[i];
        if (!row.IsObject()) {
            report.Say(Row(i), "is " + ValueText(row) + ", not an object; every field reads as 0");
            continue;
        }
        report.CheckFields(Row(i), row, fields);
        for (const Span& span : DIFFICULT_SPANS)
            report.CheckSpan(Row(i), row, span);
    }
    return std::move(report).Lines();
}

std::vector<std::string> CheckEnemiesData(const eng::JsonNode& root) {
    Report report("Datas/Enemies.json");
    std::vector<std::string_view> keys;
    for (const EnemyKind& kind : ENEMY_KINDS)
        keys.push_back(kind.section);
    report.CheckKeys("", root, keys);
    for (const EnemyKind& kind : ENEMY_KINDS) {
        const std::string where = Quoted(kind.section);
        const eng::JsonNode node = root[kind.section];
        if (!Holds(root, kind.section)) {
            report.Say("", "section " + where +
                               " is missing; its enemies get no numbers and say so at every "
                               "placing");
            continue;
        }
        if (!node.IsObject()) {
            report.Say(where, "is " + ValueText(node) + ", not an object; every field reads as 0");
            continue;
        }
        const std::vector<Field> fields = SectionFields(kind.numbers);
        report.CheckFields(where, node, fields);
        for (const Span& span : ENEMY_SPANS)
            if (!fields.empty()) report.CheckSpan(where, node, span);
    }
    return std::move(report).Lines();
}

std::vector<std::string> CheckItemShopData(const eng::JsonNode& root,
                                           const std::vector<std::string>& characterNames) {
    Report report("Datas/ItemShop.json");
    report.CheckKeys("", root, {"Character"});
    const eng::JsonNode entries = root["Character"];
    if (!entries.IsArray()) {
        report.Say("", Holds(root, "Character") ? "\"Character\" is " + ValueText(entries) +
                                                      ", not a list of entries; every skin is free"
                                                : "\"Character\" is missing; every skin is free");
        return std::move(report).Lines();
    }
    std::vector<std::string_view> names(characterNames.begin(), characterNames.end());
    std::set<std::string> seen;
    for (int i = 0; i < entries.Count(); ++i) {
        const eng::JsonNode entry = entries[i];
        const std::optional<std::string> id = entry["id"].AsString();
        // No text id, or one listed before: the entry is left out, and the loader says so.
        if (!id || !seen.insert(*id).second) continue;
        const std::string where = "entry " + std::to_string(i + 1) + " (" + Quoted(*id) + ")";
        if (std::find(names.begin(), names.end(), *id) == names.end()) {
            const std::string_view nearest = NearestKey(*id, names);
            report.Say(where, "the id is not in Datas/CharacterDatas.txt" +
                                  (nearest.empty() ? std::string()
                                                   : " (nearest name: " + Quoted(nearest) + ")") +
                                  "; no skin has this price");
        }
        report.CheckField(where, entry, PRICE_FIELD);
        report.CheckKeys(where, entry, {"id", PRICE_FIELD.key});
    }
    return std::move(report).Lines();
}

std::vector<std::string> CheckCharacterDatasData(std::string_view text) {
    Report report("Datas/CharacterDatas.txt");
    const std::vector<std::string> names = SplitKeepingEmpty(text, ',');
    for (size_t i = 0; i < names.size(); ++i) {
        if (!HasStrayCharacters(names[i])) continue;
        const std::string where = "name " + std::to_string(i + 1);
        report.Say(where, names[i].empty()
                              ? std::string("is empty (a \",\" too many?); the shop shows an "
                                            "empty skin")
                              : Quoted(names[i]) +
                                    " holds a space or line break; names are not trimmed, so it "
                                    "finds no sprites");
    }
    return std::move(report).Lines();
}

std::vector<std::string> CheckGameDataValues() {
    std::vector<std::string> lines;
    const auto add = [&lines](std::vector<std::string> more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    std::string ignored;  // a file that cannot be read stops the start on its own
    if (auto root = ReadDataJson(DIFFICULTS_PATH, &ignored)) add(CheckDifficultsData(*root));
    const std::optional<std::string> names = ReadDataText(CHARACTER_DATAS_PATH, &ignored);
    if (names) add(CheckCharacterDatasData(*names));
    if (auto root = ReadDataJson(ENEMIES_PATH, &ignored)) add(CheckEnemiesData(*root));
    if (auto root = ReadDataJson(ITEM_SHOP_PATH, &ignored))
        add(CheckItemShopData(*root,
                              names ? SplitKeepingEmpty(*names, ',') : std::vector<std::string>()));
    return lines;
}
