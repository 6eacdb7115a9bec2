/*
 * Parses by recursive descent over one cursor that only moves forward. parse_json asks the reader
 * for one value, then for the end of the text. The first character picks the branch, and objects
 * and arrays call back into value() for their members, so the nesting of the text becomes the
 * nesting of the calls. A mismatch throws with the cursor's byte offset, counted from 0, so no
 * partial tree is returned.
 */
#include "tests/support/json_value.h"

#include <cctype>
#include <charconv>

namespace test_support {
namespace {

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue value() {
        skip_space();
        if (at_end()) fail("a value");
        switch (text_[at_]) {
            case '{':
                return {object()};
            case '[':
                return {array()};
            case '"':
                return {string()};
            case 't':
                word("true");
                return {true};
            case 'f':
                word("false");
                return {false};
            case 'n':
                word("null");
                return {nullptr};
            default:
                return {number()};
        }
    }
    void end() {
        skip_space();
        if (!at_end()) fail("the end");
    }

  private:
    [[noreturn]] void fail(const char* wanted) const {
        throw std::runtime_error("JSON: expected " + std::string(wanted) + " at " +
                                 std::to_string(at_));
    }
    bool at_end() const { return at_ >= text_.size(); }
    void skip_space() {
        while (!at_end() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    void expect(char c) {
        skip_space();
        if (at_end() || text_[at_] != c) fail(std::string(1, c).c_str());
        ++at_;
    }
    // White space is skipped even when c is absent; the cursor passes c only on a match.
    bool take(char c) {
        skip_space();
        if (at_end() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    void word(std::string_view w) {
        // substr clips at the end of the text, so a cut-off "tru" compares unequal and fails.
        if (text_.substr(at_, w.size()) != w) fail(std::string(w).c_str());
        at_ += w.size();
    }
    JsonObject object() {
        JsonObject members;
        expect('{');
        // Only this check lets an object be empty: after a comma a key must follow, so {"a":1,}
        // fails at the brace.
        if (take('}')) return members;
        do {
            skip_space();
            std::string key = string();
            expect(':');
            // A repeated key keeps its last value.
            members[std::move(key)] = value();
        } while (take(','));
        expect('}');
        return members;
    }
    JsonArray array() {
        JsonArray elements;
        expect('[');
        if (take(']')) return elements;
        do elements.push_back(value());
        while (take(','));
        expect(']');
        return elements;
    }
    // Escapes other than \" and \\ are not needed by the tests' texts.
    std::string string() {
        expect('"');
        std::string out;
        while (!at_end() && text_[at_] != '"') {
            if (text_[at_] == '\\') {
                // Stepping off the backslash first lets the append below take the escaped
                // character, so \" adds a quote without ending the loop.
                if (++at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\\'))
                    fail("\\\" or \\\\");
            }
            out += text_[at_++];
        }
        // Fails here if the text ran out before the closing quote.
        expect('"');
        return out;
    }
    double number() {
        double n = 0;
        const auto [end, error] =
            std::from_chars(text_.data() + at_, text_.data() + text_.size(), n);
        if (error != std::errc()) fail("a number");
        // from_chars stops at the first character outside the number: for "12,3" the cursor lands
        // on the comma.
        at_ = static_cast<std::size_t>(end - text_.data());
        return n;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

JsonValue parse_json(std::string_view text) {
    Reader reader(text);
    JsonValue value = reader.value();
    // Without this, "1 2" would pass as 1.
    reader.end();
    return value;
}

}  // namespace test_support
