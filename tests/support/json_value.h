// A JSON text read into a tree, for tests of what the programs print: a
// reader that refuses what is not JSON, and plain access to the values.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace test_support {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
    std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(value); }
    double number() const { return std::get<double>(value); }
    const std::string& text() const { return std::get<std::string>(value); }
    bool boolean() const { return std::get<bool>(value); }
    const JsonArray& array() const { return std::get<JsonArray>(value); }
    const JsonObject& object() const { return std::get<JsonObject>(value); }
    // A member of an object; throws std::out_of_range when it is missing.
    const JsonValue& operator[](const std::string& key) const { return object().at(key); }
    const JsonValue& operator[](std::size_t i) const { return array().at(i); }
};

// Throws std::runtime_error at the first thing that is not JSON, or at
// anything but white space after the value.
JsonValue parse_json(std::string_view text);

}  // namespace test_support
