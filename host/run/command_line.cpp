/*
 * Splits a command line into options and operands by a table of known options. One reader serves
 * both uses: strict for arguments(), where the first mistake throws, and lenient for has(), which
 * passes over mistakes so that an option can be found on a faulty line.
 */
#include "host/run/command_line.h"

#include "host/run/usage.h"

namespace host {

// The table is not copied and the results point into it, so it must outlive both. With argc 0
// there is no program name to skip.
CommandLine::CommandLine(int argc, char** argv, std::span<const OptionSpec> options)
    : arguments_(argv + (argc > 0 ? 1 : 0), argv + argc), options_(options) {}

bool CommandLine::has(std::string_view name) const {
    for (const GivenArgument& given : read(true))
        if (given.option && given.option->name == name) return true;
    return false;
}

std::vector<GivenArgument> CommandLine::arguments() const {
    return read(false);
}

const OptionSpec* CommandLine::find(std::string_view spelled) const {
    for (const OptionSpec& option : options_)
        if (spelled == option.name || (!option.alias.empty() && spelled == option.alias))
            return &option;
    return nullptr;
}

std::vector<GivenArgument> CommandLine::read(bool lenient) const {
    std::vector<GivenArgument> given;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        const std::string& argument = arguments_[i];
        // After a first "--", another one ends up here as an operand.
        if (options_ended || argument == "-" || !argument.starts_with("-")) {
            given.push_back({nullptr, {}, argument});
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // For --keys=Y2 the '=' is at 6, which gives --keys and Y2; without one, substr() takes
        // the whole argument. The empty value in --keys= counts as given.
        const std::size_t equals =
            argument.starts_with("--") ? argument.find('=') : std::string::npos;
        GivenArgument option{find(argument.substr(0, equals)), argument.substr(0, equals), {}};
        if (!option.option) {
            if (lenient) continue;
            throw UsageError(Mistake::unknown_option, {{}, argument});
        }
        if (equals != std::string::npos) {
            option.value = argument.substr(equals + 1);
            if (!option.option->takes_value) {
                if (lenient) continue;
                throw UsageError(Mistake::unwanted_value, {option.spelled, option.value});
            }
        } else if (option.option->takes_value) {
            if (i + 1 == arguments_.size()) {
                if (lenient) break;
                throw UsageError(Mistake::missing_value, {option.spelled});
            }
            // The next argument is taken whatever it looks like: in --keys --help the second is a
            // value, and has("--help") is false.
            option.value = arguments_[++i];
        }
        given.push_back(std::move(option));
    }
    return given;
}

}  // namespace host
