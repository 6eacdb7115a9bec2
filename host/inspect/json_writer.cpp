/*
 * Builds indented JSON by appending to one string, while a stack of open brackets decides commas,
 * line breaks and indentation. Each value goes through member first, which separates it from its
 * predecessor and writes its key, or no key when that is empty, as in arrays. Every open needs a
 * matching close, innermost first.
 */
#include "host/inspect/json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host {

std::string json_string(std::string_view text) {
    std::string out = "\"";
    // Bytes from 0x80 up pass through unchanged; the unsigned cast keeps them out of the
    // control-character branch where char is signed.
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

void JsonWriter::member(std::string_view key) {
    if (!levels_.empty()) {
        // The first member sets the flag, so commas precede only later ones and none trails.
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
    const Level level = levels_.back();
    // Popped before the indent, so the bracket lines up with the parent's members; an empty
    // container stays on one line.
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

// The shortest digits that read back as the same double (by printf: the
// browser build's library has no std::to_chars for doubles).
void JsonWriter::number(std::string_view key, double value) {
    member(key);
    char digits[32];
    // A whole number in full: %g would give 44100 as 4.41e+04.
    if (value == std::trunc(value) && std::fabs(value) < 1e17) {
        std::snprintf(digits, sizeof digits, "%.0f", value);
    } else {
        // 17 significant digits restore any finite double; 0.25 fails at precision 1 and stops at
        // 2.
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(digits, sizeof digits, "%.*g", precision, value);
            if (std::strtod(digits, nullptr) == value) break;
        }
    }
    out_ += digits;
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

// Stays on one line: with group 3, the values 1 to 6 give [[1,2,3],[4,5,6]]; group 0 or 1 gives a
// flat list.
void JsonWriter::numbers(std::string_view key, std::span<const std::uint8_t> values,
                         std::size_t group) {
    member(key);
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out_ += ',';
        if (group > 1 && i % group == 0) out_ += '[';
        out_ += std::to_string(values[i]);
        if (group > 1 && i % group == group - 1) out_ += ']';
    }
    out_ += ']';
}

}  // namespace host
