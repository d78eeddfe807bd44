/*
 * Checks how JsonNode reads parsed text: number and text conversions, look-ups that find nothing,
 * how long nodes live, key order and parse errors. The tests on values parse the same kDoc, and
 * the table test reaches its nodes through Walk. A look-up that fails gives a node equal to
 * nullptr, which can itself be indexed and read, so long paths need no check at each level. The
 * error tests pass a string to Parse and examine the message left in it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace {

using eng::JsonNode;

// A data file in the shape the game's tables use: sections, rows, numbers written either way.
constexpr const char* kDoc = R"({
  "DIFFICULT": [ { "enemy": 3, "speed": 1.75 }, { "enemy": -2.9, "speed": 0.1 } ],
  "Normal": { "hp": 12.99, "alive": true, "name": "grunt", "off": false, "nothing": null },
  "big": 1e12, "small": -1e12, "huge": 18446744073709551615, "third": 0.3333333333333333,
  "text": "7", "empty": [], "order": { "b": 1, "a": 2, "c": 3 },
  "vast": 1e300
})";

// Follows a path such as "DIFFICULT/0/enemy": numeric parts index arrays, others are keys.
JsonNode Walk(JsonNode node, std::string_view path) {
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // The first character alone decides, so a key that starts with a digit or a minus sign
        // cannot be reached by a path. "-1" becomes the index -1, while a lone "-" would make
        // std::stoi throw.
        bool index =
            !part.empty() && (std::isdigit(static_cast<unsigned char>(part[0])) || part[0] == '-');
        node = index ? node[std::stoi(std::string(part))] : node[part];
        // "DIFFICULT/0/enemy" shrinks to "0/enemy", then "enemy", then nothing. The npos test is
        // needed because npos + 1 wraps to 0, which would leave the last part in place and loop
        // forever.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

// One row holds what every reader must return for the same node, so a value of one kind is also
// checked through the readers meant for other kinds.
struct ReadCase {
    const char* path;
    bool none;
    int asInt;
    float asFloat;
    bool asBool;
    // An empty optional means the node is not text; numbers are not turned into strings.
    std::optional<std::string> asString;
    int count;
};

TEST(JsonNode, ReadingRules) {
    JsonNode root = JsonNode::Parse(kDoc);
    // Stops here if kDoc fails to parse, since otherwise nearly every row below would fail for
    // that one reason.
    ASSERT_FALSE(root.IsNone());
    const float third = static_cast<float>(0.3333333333333333);
    // clang-format off
    const ReadCase cases[] = {
        // path                   none   int      float         bool   text     count
        {"DIFFICULT/0/enemy",     false, 3,       3.0f,         true,  {},      0},
        {"DIFFICULT/0/speed",     false, 1,       1.75f,        true,  {},      0},  // fraction dropped
        {"DIFFICULT/1/enemy",     false, -2,      -2.9f,        true,  {},      0},  // toward zero
        {"Normal/hp",             false, 12,      12.99f,       true,  {},      0},
        {"third",                 false, 0,       third,        true,  {},      0},  // nearest float
        {"big",                   false, INT_MAX, 1e12f,        true,  {},      0},  // clamped
        {"small",                 false, INT_MIN, -1e12f,       true,  {},      0},
        {"huge",                  false, INT_MAX, 1.8446744e19f, true, {},      0},  // unsigned 64-bit
        {"vast",                  false, INT_MAX, 0.0f,         true,  {},      0},  // no float holds it
        {"Normal/alive",          false, 0,       0.0f,         true,  {},      0},
        {"Normal/off",            false, 0,       0.0f,         false, {},      0},
        {"text",                  false, 0,       0.0f,         false, "7",     0},  // not a number
        {"Normal/name",           false, 0,       0.0f,         false, "grunt", 0},
        {"Normal/nothing",        true,  0,       0.0f,         false, {},      0},  // JSON null
        {"Normal/armor",          true,  0,       0.0f,         false, {},      0},  // missing key
        {"Dog",                   true,  0,       0.0f,         false, {},      0},  // missing section
        {"Dog/hp/2",              true,  0,       0.0f,         false, {},      0},  // below a missing one
        {"DIFFICULT/2",           true,  0,       0.0f,         false, {},      0},  // past the end
        {"DIFFICULT/-1",          true,  0,       0.0f,         false, {},      0},
        {"Normal/0",              true,  0,       0.0f,         false, {},      0},  // index into object
        {"DIFFICULT/enemy",       true,  0,       0.0f,         false, {},      0},  // key into array
        {"big/x",                 true,  0,       0.0f,         false, {},      0},  // key into number
        {"DIFFICULT",             false, 0,       0.0f,         false, {},      2},
        {"empty",                 false, 0,       0.0f,         false, {},      0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Walk takes its node by value, so root still stands at the top of the document for the
        // next row.
        JsonNode n = Walk(root, c.path);
        EXPECT_EQ(n.IsNone(), c.none);
        EXPECT_EQ(n == nullptr, c.none);
        EXPECT_EQ(n != nullptr, !c.none);
        EXPECT_EQ(n.AsInt(), c.asInt);
        // The comparison is exact, so -2.9 must arrive as the float nearest to it, not merely
        // close.
        EXPECT_EQ(n.AsFloat(), c.asFloat);
        EXPECT_EQ(n.AsBool(), c.asBool);
        EXPECT_EQ(n.AsString(), c.asString);
        EXPECT_EQ(n.Count(), c.count);
        // AsArray must agree with Count on every row, giving an empty list for numbers, text and
        // absent nodes.
        EXPECT_EQ(static_cast<int>(n.AsArray().size()), c.count);
    }
    EXPECT_EQ(root[""], nullptr);  // an empty key is looked up like any other
}

// The flag asks whether the number is still finite as a float: 1e300 fits a double but exceeds the
// largest float, about 3.4e38. "none" is not a key in kDoc, so that row covers an absent node.
TEST(JsonNode, FiniteNumbersAsDoubleAndAsFloat) {
    const JsonNode root = JsonNode::Parse(kDoc);
    struct Case {
        const char* key;
        bool asDouble, asFloat;
    };
    const Case cases[] = {
        {"big", true, true},
        {"vast", true, false},
        {"text", false, false},
        {"none", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root[c.key].IsFiniteNumber(false), c.asDouble) << c.key;
        EXPECT_EQ(root[c.key].IsFiniteNumber(true), c.asFloat) << c.key;
    }
}

TEST(JsonNode, KeptNodesOutliveTheirDocumentAndCopiesShareIt) {
    // Declared outside the block so that they are still held after root is destroyed at its
    // closing brace.
    JsonNode row, normal;
    {
        JsonNode root = JsonNode::Parse(kDoc);
        row = root["DIFFICULT"][1];
        normal = root["Normal"];
    }
    JsonNode copy = normal;
    EXPECT_EQ(row["enemy"].AsInt(), -2);
    EXPECT_EQ(copy["name"].AsString(), "grunt");
    EXPECT_EQ(normal.Raw(), copy.Raw());
    // The parsed root and its section are temporaries gone after this statement, so the rows must
    // keep the data alive themselves.
    auto rows = JsonNode::Parse(kDoc)["DIFFICULT"].AsArray();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[1]["speed"].AsFloat(), 0.1f);
}

TEST(JsonNode, KeysKeepDocumentOrder) {
    JsonNode root = JsonNode::Parse(kDoc);
    // The keys are deliberately unsorted in kDoc; a container that sorts them would give a, b, c.
    EXPECT_EQ(root["order"].Keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(root["order"].IsObject());
    EXPECT_TRUE(root["DIFFICULT"].Keys().empty());
    EXPECT_TRUE(root["missing"].Keys().empty());
}

TEST(JsonNode, InvalidTextGivesAnAbsentNodeAndAReason) {
    // In turn: no text, an unclosed object, a trailing comma, a missing comma, a misspelt literal,
    // and text after a complete value.
    const char* bad[] = {"", "{", "{\"a\": 1,}", "[1 2]", "{\"a\": tru}", "{} extra"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        JsonNode n = JsonNode::Parse(text, &error);
        EXPECT_TRUE(n == nullptr);
        EXPECT_NE(error.find("line"), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    std::string error = "stale";
    // The bracket that wrongly follows the comma is on the third line, which the message must
    // name. Indexing the failed result still gives an absent node.
    EXPECT_EQ(JsonNode::Parse("{\n  \"a\": [1,\n  ]}", &error)["a"], nullptr);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    // A number beyond the double range would be endless: refused, naming it.
    EXPECT_EQ(JsonNode::Parse("{\"a\": -1e400}", &error), nullptr);
    EXPECT_NE(error.find("-1e400"), std::string::npos) << error;
    // The string still holds the previous failure's message, so finding it empty afterwards shows
    // that a successful parse clears it.
    EXPECT_EQ(JsonNode::Parse("[0]", &error).Count(), 1);
    EXPECT_TRUE(error.empty());
}

}  // namespace
