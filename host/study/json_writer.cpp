/*
 * Appends JSON to one string while a stack of levels remembers which brackets are open. Each value
 * first goes through member, which sets the comma, line break, indent and key, and then adds its
 * own text; open pushes a level and close pops it. The two free functions give the text of strings
 * and doubles.
 */
#include "host/study/json_writer.h"

#include <cstdio>
#include <cstdlib>

namespace host {

// The cast to unsigned keeps UTF-8 bytes from 80h up out of the control code branch, where a
// signed char would send them as negative numbers; they pass through unchanged.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// As std::to_chars writes a double with no format given (which not every
// standard library has): the fewest significant digits that read back as the
// same value, fixed or with an exponent, whichever is shorter, fixed on a tie.
std::string shortest_text(double value) {
    char scientific[40];
    int precision = 1;
    // Tries 1 to 16 digits until the text reads back as the same value; 17 are enough for every
    // double, so that count needs no test.
    for (; precision < 17; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, value);
        if (std::strtod(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, value);
    // scientific: [-]d[.ddd]e(+|-)XX
    const std::string text = scientific;
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        // For 0.00123 the digits are 123 and the exponent -3, so two zeros follow the point.
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        // A whole number: every digit of its exact value, as many as the shortest padded.
        char whole[320];
        // The largest double has 309 digits before the point, which fit with sign and terminator.
        std::snprintf(whole, sizeof whole, "%.0f", value);
        fixed = whole;
    } else {
        // For 1234.5 the digits are 12345 and the exponent 3, so the point goes after the fourth
        // digit.
        const auto point = static_cast<std::size_t>(exponent + 1);
        fixed += digits.substr(0, point) + "." + digits.substr(point);
    }
    // 0.001 and 1e-03 are both five characters long, so the fixed form wins; 0.00001 is longer
    // than 1e-05 and loses.
    return text.size() < fixed.size() ? text : fixed;
}

// The comma is written before a member, not after it, because only then is it known that another
// one follows. At the top level nothing is set before the value.
void JsonWriter::member(std::string_view key) {
    if (!levels_.empty()) {
        if (levels_.back().filled) out_ += ',';
        levels_.back().filled = true;
        out_ += '\n';
        out_.append(2 * levels_.size(), ' ');
    }
    if (!key.empty()) out_ += json_string(key) + ": ";
}

void JsonWriter::open(std::string_view key, char bracket) {
    member(key);
    out_ += bracket;
    levels_.push_back({bracket == '{' ? '}' : ']', false});
}

void JsonWriter::open_object(std::string_view key) {
    open(key, '{');
}

void JsonWriter::open_array(std::string_view key) {
    open(key, '[');
}

void JsonWriter::close() {
    // Needs an open level. One without members closes on the same line, as {} or [].
    const Level level = levels_.back();
    levels_.pop_back();
    if (level.filled) {
        out_ += '\n';
        out_.append(2 * levels_.size(), ' ');
    }
    out_ += level.closing;
    if (levels_.empty()) out_ += '\n';
}

void JsonWriter::number(std::string_view key, std::int64_t value) {
    member(key);
    out_ += std::to_string(value);
}

void JsonWriter::number(std::string_view key, double value) {
    member(key);
    out_ += shortest_text(value);
}

void JsonWriter::text(std::string_view key, std::string_view value) {
    member(key);
    out_ += json_string(value);
}

void JsonWriter::boolean(std::string_view key, bool value) {
    member(key);
    out_ += value ? "true" : "false";
}

void JsonWriter::null(std::string_view key) {
    member(key);
    out_ += "null";
}

void JsonWriter::numbers(std::string_view key, std::span<const std::uint8_t> values,
                         std::size_t group) {
    member(key);
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out_ += ',';
        // Six values in groups of 3 give [[1,2,3],[4,5,6]]. The count must be a multiple of group,
        // or the last inner bracket stays open.
        if (group > 1 && i % group == 0) out_ += '[';
        out_ += std::to_string(values[i]);
        if (group > 1 && i % group == group - 1) out_ += ']';
    }
    out_ += ']';
}

}  // namespace host
