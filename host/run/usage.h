// What the option parsers of launcher and modplay say about a command line
// that makes no sense: one wording for each kind of mistake, kept in one
// table (usage.cpp), so that both programs word the same mistake alike.
// main prints the message after the program's name and exits with code 2.
#pragma once

#include <stdexcept>
#include <string_view>

namespace host {

enum class Mistake {
    unknown_option,         // an argument that looks like an option but is none
    unexpected_argument,    // an operand where the program takes none
    missing_value,          // an option's value is not there
    unwanted_value,         // --option=value for an option without one
    bad_value,              // a value out of range or of the wrong form
    no_key,                 // a character of a key script that no key types
    past_the_end,           // a frame number after the end of a run
    refused_name,           // a name the system refuses, with its reason
    not_a_file_name,        // a folder or an empty name where a file goes
    cannot_write_into,      // the file's folder is missing or not writable
    not_a_folder,           // a folder that is not there
    file_not_folder,        // a file where a folder goes
    not_an_output,          // neither a regular file nor a pipe or device
    same_file,              // two outputs that would write one file
    belongs_to,             // options without the output they shape
    comes_after,            // the start of a range after its end
    windowless_already,     // asking twice for a run without a window
    cannot_go_with,         // an option that another one rules out
    missing_operand,        // no file to work on
    named_twice,            // a stream that can be read only once, named twice
    say_the_same,           // two options for one thing
    standard_output_taken,  // text for standard output, where the sound goes
    output_is_input,        // an output that would replace a file the run reads
};

// The words of a message: the option concerned, the value it was given,
// and what it expects or why the system refused (as the mistake needs).
struct UsageWords {
    std::string_view option;
    std::string_view value = {};
    std::string_view detail = {};
};

struct UsageError : std::runtime_error {
    UsageError(Mistake mistake, const UsageWords& words);
};

}  // namespace host
