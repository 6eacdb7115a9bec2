// How launcher and modplay read their command lines, by one set of rules:
// a long option takes its value as the next argument or after '='
// (--keys Y2, --keys=Y2); "--" ends the options, and what follows is an
// operand even when it starts with '-'; "-" alone is an operand; --help wins
// over anything else on the line, wrong or not.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct OptionSpec {
    std::string_view name;  // "--keys"
    bool takes_value = false;
    std::string_view alias = {};  // another spelling: "-h", "--gus-port"
};

struct GivenArgument {
    const OptionSpec* option = nullptr;  // null for an operand
    std::string spelled;                 // the option as given, without its value
    std::string value;                   // the option's value, or the operand
};

class CommandLine {
  public:
    CommandLine(int argc, char** argv, std::span<const OptionSpec> options);

    // Whether the option is on the line before "--" (not as another's value),
    // whatever mistakes the line holds besides.
    bool has(std::string_view name) const;
    // The options and operands in order; throws UsageError (usage.h) at the
    // first unknown option, missing value or value an option does not take.
    std::vector<GivenArgument> arguments() const;

  private:
    // Reads the line; a lenient reading passes over mistakes.
    std::vector<GivenArgument> read(bool lenient) const;
    const OptionSpec* find(std::string_view spelled) const;

    std::vector<std::string> arguments_;
    std::span<const OptionSpec> options_;
};

// Whether the line asks for the help text or the version, either of which
// is all that the run does (--help winning), noted in the options' `help`
// and `version`.
template <class Options>
bool asks_help_or_version(const CommandLine& line, Options& options) {
    options.help = line.has("--help");
    options.version = !options.help && line.has("--version");
    return options.help || options.version;
}

}  // namespace host
