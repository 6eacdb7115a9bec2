/*
 * Builds the message of a UsageError: the mistake picks a wording from the table, and message puts
 * the caller's words in place of its marks. The finished text goes to std::runtime_error, which
 * what() then returns.
 */
#include "host/run/usage.h"

#include <string>

namespace host {
namespace {

struct Wording {
    Mistake mistake;
    std::string_view text;  // %o the option, %v its value, %d the detail
};

// A mistake without a row here would give an empty message, so a new enumerator needs its wording.
// The order of the rows does not matter.
constexpr Wording wordings[] = {
    {Mistake::unknown_option, "unknown option '%v' (see --help)"},
    {Mistake::unexpected_argument, "unexpected argument '%v' (see --help)"},
    {Mistake::missing_value, "%o: a value is missing"},
    {Mistake::unwanted_value, "%o takes no value, got '%v'"},
    {Mistake::bad_value, "%o: expected %d, got '%v'"},
    {Mistake::no_key, "%o: there is no key for '%v'"},
    {Mistake::past_the_end, "%o: frame %v is past the end of the intro (about %d frames)"},
    {Mistake::refused_name, "%o: %v: %d"},
    {Mistake::not_a_file_name, "%o: %v is not a file name"},
    {Mistake::cannot_write_into, "%o: cannot write into %v (%d)"},
    {Mistake::not_a_folder, "%o: %v is not a folder"},
    {Mistake::file_not_folder, "%o: %v is a file, not a folder"},
    {Mistake::not_an_output, "%o: %v is neither a regular file nor a pipe or character device"},
    {Mistake::same_file, "%o: %v is already the file of %d"},
    {Mistake::belongs_to, "%o belong to %d"},
    {Mistake::comes_after, "%o: comes after %d"},
    {Mistake::windowless_already, "%o already runs without a window"},
    {Mistake::cannot_go_with, "%o cannot go with %d"},
    {Mistake::missing_operand, "expected %d (see --help)"},
    {Mistake::named_twice, "%v holds one %d, named twice"},
    {Mistake::say_the_same, "%o both say %d; give one"},
    {Mistake::standard_output_taken, "%o prints to standard output, where %d writes the sound"},
    {Mistake::output_is_input, "%o: %v is a module it plays (%d)"},
};

// For bad_value with option --inspect, value x and detail "a number", the result is: --inspect:
// expected a number, got 'x'. Words put in are not searched for marks again, so a % that the user
// typed comes out as it is.
std::string message(Mistake mistake, const UsageWords& words) {
    std::string_view text;
    for (const Wording& w : wordings)
        if (w.mistake == mistake) text = w.text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % at the very end has no letter after it and is copied like any other character.
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 'o':
                out += words.option;
                break;
            case 'v':
                out += words.value;
                break;
            // Every letter but o and v lands here, not just d.
            default:
                out += words.detail;
        }
    }
    return out;
}

}  // namespace

// The text is copied into the exception, so the views in words need to last only until the
// constructor returns.
UsageError::UsageError(Mistake mistake, const UsageWords& words)
    : std::runtime_error(message(mistake, words)) {}

}  // namespace host
