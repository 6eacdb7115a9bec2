// A small writer of JSON text, indented for people to read: objects and
// arrays of them one member a line, arrays of numbers on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class JsonWriter {
  public:
    // Members of an object take a key; elements of an array take none.
    void open_object(std::string_view key = {});
    void open_array(std::string_view key = {});
    void close();

    void number(std::string_view key, std::int64_t value);
    void number(std::string_view key, double value);
    void text(std::string_view key, std::string_view value);
    void boolean(std::string_view key, bool value);
    void null(std::string_view key);
    // An array of numbers, or of groups of `group` numbers, on one line.
    void numbers(std::string_view key, std::span<const std::uint8_t> values, std::size_t group = 1);

    // The text written, once every object and array is closed.
    const std::string& str() const { return out_; }

  private:
    void member(std::string_view key);
    void open(std::string_view key, char bracket);

    std::string out_;
    // Per open object or array: its closing bracket and whether it has members yet.
    struct Level {
        char closing;
        bool filled;
    };
    std::vector<Level> levels_;
};

// A JSON string literal of `text`.
std::string json_string(std::string_view text);
// A double as std::to_chars writes it with no format: the shortest text that
// reads back as the same value.
std::string shortest_text(double value);

}  // namespace host
