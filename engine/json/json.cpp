/*
 * Parses text into one shared, constant nlohmann tree and hands out nodes that point into it.
 * Parse makes the root node, and the index operators and AsArray reach deeper values through
 * Child. Each read checks the value's type first, since the library's own accessors throw or
 * misbehave on a wrong type, and falls back to an absent node or a neutral value.
 */
#include "engine/json/json.h"

#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using Json = nlohmann::ordered_json;

// Collects nothing but the parser's complaint, so a failed parse can say why without the
// library throwing (exceptions may be off in the web build).
class ErrorCatcher : public nlohmann::json_sax<Json> {
  public:
    std::string message;

    // True tells the parser to go on, so these handlers skip valid input until it reaches the
    // error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        message = ex.what();
        return false;
    }
};

// Parses the text a second time, which costs time only after a failure, because the first parse
// reports no reason.
std::string ParseErrorReason(std::string_view text) {
    ErrorCatcher catcher;
    Json::sax_parse(text.begin(), text.end(), &catcher);
    std::string reason = catcher.message.empty() ? "invalid JSON" : catcher.message;
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and why.
    if (!reason.empty() && reason.front() == '[') {
        size_t close = reason.find("] ");
        // The cut goes by the closing bracket, not by the tag's wording, so other library tags go
        // too; the 2 covers the bracket and the space.
        if (close != std::string::npos) reason.erase(0, close + 2);
    }
    return reason;
}

// Casting a double outside the int range is undefined, so the limits are tested first. NaN fails
// every comparison and needs its own test. Thus 3e9 gives INT_MAX, -2.9 gives -2, and infinity
// gives 0 rather than a limit.
int ClampToInt(double d) {
    if (!std::isfinite(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);  // truncates toward zero
}

}  // namespace

JsonNode JsonNode::Parse(std::string_view text, std::string* error) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        if (error) *error = ParseErrorReason(text);
        return {};
    }
    // Clears a reason left in a reused string. The text "null" also gets here: it parses well, yet
    // its node compares equal to nullptr.
    if (error) error->clear();
    return JsonNode(std::make_shared<const Json>(std::move(parsed)));
}

JsonNode JsonNode::Child(const Json* child) const {
    if (!child) return {};
    // Aliasing: the handle points at the child but keeps the whole document alive.
    return JsonNode(std::shared_ptr<const Json>(value_, child));
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    auto it = value_->find(key);
    return it == value_->end() ? JsonNode() : Child(&*it);
}

JsonNode JsonNode::operator[](int index) const {
    // Count() is 0 for an absent node or a non-array, so this one test covers those cases too.
    if (index < 0 || index >= Count()) return {};
    return Child(&(*value_)[static_cast<size_t>(index)]);
}

int JsonNode::Count() const {
    return IsArray() ? static_cast<int>(value_->size()) : 0;
}

// A null inside an array still counts as an element: [null, 1] has a Count() of 2.
bool JsonNode::IsNone() const {
    return !value_ || value_->is_null();
}
bool JsonNode::IsObject() const {
    return value_ && value_->is_object();
}
bool JsonNode::IsArray() const {
    return value_ && value_->is_array();
}
bool JsonNode::IsNumber() const {
    return value_ && value_->is_number();
}
bool JsonNode::IsString() const {
    return value_ && value_->is_string();
}
bool JsonNode::IsBool() const {
    return value_ && value_->is_boolean();
}

int JsonNode::AsInt() const {
    if (!IsNumber()) return 0;
    if (value_->is_number_float()) return ClampToInt(value_->get<double>());
    // Unsigned values are tested before the signed read, which would turn 18446744073709551615
    // into -1 instead of clamping it to INT_MAX.
    if (value_->is_number_unsigned()) {
        auto u = value_->get<uint64_t>();
        return u > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(u);
    }
    auto i = value_->get<int64_t>();
    if (i > INT_MAX) return INT_MAX;
    if (i < INT_MIN) return INT_MIN;
    return static_cast<int>(i);
}

float JsonNode::AsFloat() const {
    if (!IsNumber()) return 0.0f;
    if (value_->is_number_float()) {
        // Beyond the single-precision range (1e300) the value would be infinite: 0 instead.
        const auto f = static_cast<float>(value_->get<double>());
        return std::isfinite(f) ? f : 0.0f;
    }
    if (value_->is_number_unsigned()) return static_cast<float>(value_->get<uint64_t>());
    return static_cast<float>(value_->get<int64_t>());
}

// 1e300 is finite as a double but not as a float, so the answer depends on asFloat.
bool JsonNode::IsFiniteNumber(bool asFloat) const {
    if (!IsNumber()) return false;
    if (!value_->is_number_float()) return true;  // integers are finite, and fit a float
    const double d = value_->get<double>();
    return asFloat ? std::isfinite(static_cast<float>(d)) : std::isfinite(d);
}

bool JsonNode::AsBool() const {
    if (IsBool()) return value_->get<bool>();
    // Compared as a double, so 0.5 is true even though AsInt() gives 0 for it.
    if (IsNumber()) return value_->get<double>() != 0.0;
    return false;
}

std::optional<std::string> JsonNode::AsString() const {
    // An empty optional sets a non-string apart from a string that is empty.
    if (!IsString()) return std::nullopt;
    return value_->get<std::string>();
}

// The elements are handles, not copies of the data, and any one of them keeps the whole document
// alive.
std::vector<JsonNode> JsonNode::AsArray() const {
    std::vector<JsonNode> out;
    if (!IsArray()) return out;
    out.reserve(value_->size());
    for (const auto& element : *value_)
        out.push_back(Child(&element));
    return out;
}

std::vector<std::string> JsonNode::Keys() const {
    std::vector<std::string> out;
    if (!IsObject()) return out;
    // The order comes from ordered_json; the library's default json type would sort the keys.
    for (const auto& [key, value] : value_->items())
        out.push_back(key);
    return out;
}

}  // namespace eng
