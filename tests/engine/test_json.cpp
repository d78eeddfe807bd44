#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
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
  "text": "7", "empty": [], "order": { "b": 1, "a": 2, "c": 3 }
})";

struct ReadCase {
    const char* what;
    std::function<JsonNode(const JsonNode&)> pick;
    bool none;
    int asInt;
    float asFloat;
    bool asBool;
    std::optional<std::string> asString;
    int count;
};

TEST(JsonNode, ReadingRules) {
    JsonNode root = JsonNode::Parse(kDoc);
    ASSERT_FALSE(root.IsNone());
    const float third = static_cast<float>(0.3333333333333333);
    const ReadCase cases[] = {
        {"int row value",
         [](auto& r) { return r["DIFFICULT"][0]["enemy"]; },
         false,
         3,
         3.0f,
         true,
         {},
         0},
        {"float truncates",
         [](auto& r) { return r["DIFFICULT"][0]["speed"]; },
         false,
         1,
         1.75f,
         true,
         {},
         0},
        {"negative truncates toward zero",
         [](auto& r) { return r["DIFFICULT"][1]["enemy"]; },
         false,
         -2,
         -2.9f,
         true,
         {},
         0},
        {"fraction below one",
         [](auto& r) { return r["Normal"]["hp"]; },
         false,
         12,
         12.99f,
         true,
         {},
         0},
        {"single precision", [](auto& r) { return r["third"]; }, false, 0, third, true, {}, 0},
        {"clamped high", [](auto& r) { return r["big"]; }, false, INT_MAX, 1e12f, true, {}, 0},
        {"clamped low", [](auto& r) { return r["small"]; }, false, INT_MIN, -1e12f, true, {}, 0},
        {"unsigned clamped",
         [](auto& r) { return r["huge"]; },
         false,
         INT_MAX,
         1.8446744e19f,
         true,
         {},
         0},
        {"bool true", [](auto& r) { return r["Normal"]["alive"]; }, false, 0, 0.0f, true, {}, 0},
        {"bool false", [](auto& r) { return r["Normal"]["off"]; }, false, 0, 0.0f, false, {}, 0},
        {"text is not a number", [](auto& r) { return r["text"]; }, false, 0, 0.0f, false, "7", 0},
        {"text", [](auto& r) { return r["Normal"]["name"]; }, false, 0, 0.0f, false, "grunt", 0},
        {"null reads as none",
         [](auto& r) { return r["Normal"]["nothing"]; },
         true,
         0,
         0.0f,
         false,
         {},
         0},
        {"missing key", [](auto& r) { return r["Normal"]["armor"]; }, true, 0, 0.0f, false, {}, 0},
        {"missing section", [](auto& r) { return r["Dog"]; }, true, 0, 0.0f, false, {}, 0},
        {"below a missing section",
         [](auto& r) { return r["Dog"]["hp"][2]; },
         true,
         0,
         0.0f,
         false,
         {},
         0},
        {"empty key is just a key", [](auto& r) { return r[""]; }, true, 0, 0.0f, false, {}, 0},
        {"index past the end",
         [](auto& r) { return r["DIFFICULT"][2]; },
         true,
         0,
         0.0f,
         false,
         {},
         0},
        {"negative index", [](auto& r) { return r["DIFFICULT"][-1]; }, true, 0, 0.0f, false, {}, 0},
        {"index into an object",
         [](auto& r) { return r["Normal"][0]; },
         true,
         0,
         0.0f,
         false,
         {},
         0},
        {"key into an array",
         [](auto& r) { return r["DIFFICULT"]["enemy"]; },
         true,
         0,
         0.0f,
         false,
         {},
         0},
        {"key into a number", [](auto& r) { return r["big"]["x"]; }, true, 0, 0.0f, false, {}, 0},
        {"array", [](auto& r) { return r["DIFFICULT"]; }, false, 0, 0.0f, false, {}, 2},
        {"empty array", [](auto& r) { return r["empty"]; }, false, 0, 0.0f, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JsonNode n = c.pick(root);
        EXPECT_EQ(n.IsNone(), c.none);
        EXPECT_EQ(n == nullptr, c.none);
        EXPECT_EQ(n != nullptr, !c.none);
        EXPECT_EQ(n.AsInt(), c.asInt);
        EXPECT_EQ(n.AsFloat(), c.asFloat);
        EXPECT_EQ(n.AsBool(), c.asBool);
        EXPECT_EQ(n.AsString(), c.asString);
        EXPECT_EQ(n.Count(), c.count);
        EXPECT_EQ(static_cast<int>(n.AsArray().size()), c.count);
    }
}

TEST(JsonNode, KeptNodesOutliveTheirDocumentAndCopiesShareIt) {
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
    auto rows = JsonNode::Parse(kDoc)["DIFFICULT"].AsArray();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[1]["speed"].AsFloat(), 0.1f);
}

TEST(JsonNode, KeysKeepDocumentOrder) {
    JsonNode root = JsonNode::Parse(kDoc);
    EXPECT_EQ(root["order"].Keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(root["order"].IsObject());
    EXPECT_TRUE(root["DIFFICULT"].Keys().empty());
    EXPECT_TRUE(root["missing"].Keys().empty());
}

TEST(JsonNode, InvalidTextGivesAnAbsentNodeAndAReason) {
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
    EXPECT_EQ(JsonNode::Parse("{\n  \"a\": [1,\n  ]}", &error)["a"], nullptr);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_EQ(JsonNode::Parse("[0]", &error).Count(), 1);
    EXPECT_TRUE(error.empty());
}

}  // namespace
