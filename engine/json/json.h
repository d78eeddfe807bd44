#pragma once
// Read-only JSON nodes for the game's data files.
//
// A JsonNode is a cheap, copyable handle into a parsed document. It shares ownership of the
// whole tree, so a module may keep a node (an enemy's section, a difficulty row) long after the
// document it came from has gone out of scope.
//
// Reading never fails: a key an object does not hold, an index past the end, or indexing
// something that is not an object or array gives an absent node. An absent node (and a JSON
// null) equals nullptr and reads as 0, 0.0f, false, no text and an empty array.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class JsonNode {
  public:
    // An absent node.
    JsonNode() = default;

    // Parses a whole document. Invalid JSON gives an absent node and, when `error` is given,
    // a short reason with the line and column where parsing stopped.
    static JsonNode Parse(std::string_view text, std::string* error = nullptr);

    // The child under `key` of an object; absent for a missing key or a non-object.
    JsonNode operator[](std::string_view key) const;
    // The element at `index` of an array; absent out of range or for a non-array.
    JsonNode operator[](int index) const;
    // Number of elements of an array; 0 for anything else.
    int Count() const;

    // True for an absent node and for a JSON null.
    bool IsNone() const;
    friend bool operator==(const JsonNode& node, std::nullptr_t) { return node.IsNone(); }

    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsBool() const;

    // A number with its fraction dropped (toward zero), clamped to the int range; 0 for
    // anything that is not a number. (A number beyond the double range is not valid JSON.)
    int AsInt() const;
    // A number as the nearest single-precision value; 0 for anything that is not a number and
    // for a number too large to be finite in single precision (1e300), so no endless value
    // reaches the game.
    float AsFloat() const;
    // Whether a number's value is finite: as a double, and in single precision when `asFloat`.
    // False for anything that is not a number.
    bool IsFiniteNumber(bool asFloat) const;
    // A boolean's value; a number is true when non-zero; anything else is false.
    bool AsBool() const;
    // A string's text; nothing for anything that is not a string (numbers are not converted).
    std::optional<std::string> AsString() const;
    // An array's elements; empty for anything else.
    std::vector<JsonNode> AsArray() const;
    // An object's keys in document order; empty for anything else.
    std::vector<std::string> Keys() const;

    // The underlying value, for code that needs more than the reading rules; null when absent.
    const nlohmann::ordered_json* Raw() const { return value_.get(); }

  private:
    explicit JsonNode(std::shared_ptr<const nlohmann::ordered_json> value)
        : value_(std::move(value)) {}
    JsonNode Child(const nlohmann::ordered_json* child) const;

    // Points at this node's value while sharing ownership of the document's root.
    std::shared_ptr<const nlohmann::ordered_json> value_;
};

}  // namespace eng
