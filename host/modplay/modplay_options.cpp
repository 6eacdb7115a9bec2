/*
 * Turns the command line into a ModplayOptions, or throws UsageError. A table tells CommandLine
 * which options take a value and how else they are spelled; parse_modplay_options then walks the
 * arguments, with small parsers that hold each value to its range. Rules that span several options
 * are checked after the walk, so the order on the command line does not matter to them. The last
 * check asks the file system whether the WAV is one of the modules.
 */
#include "host/modplay/modplay_options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "host/run/command_line.h"
#include "host/run/option_values.h"

namespace host {
namespace {

// A row holds the name, whether a value follows, and another spelling. A new option needs a branch
// in parse_modplay_options too, since the chain there has no final else to notice a missing one.
constexpr OptionSpec modplay_options[] = {
    {"--help", false, "-h"},
    {"--version"},
    {"--wav", true},
    {"--seconds", true},
    {"--repeat", true},
    {"--rules", true},
    {"--trace"},
    {"--quiet", false, "-q"},
    {"--info"},
    {"--gus", true, "--gus-port"},
    {"--stereo", true},
};

constexpr double longest_run_seconds = 24 * 3600;
constexpr int longest_repeat = 1000;

double parse_seconds(std::string_view text) {
    const auto seconds = number_of<double>(text);
    // The finite test is needed for NaN, which would pass both comparisons because each is false
    // for it. 0 is refused, 86400 is accepted.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > longest_run_seconds)
        throw UsageError(Mistake::bad_value,
                         {"--seconds", text, "a number of seconds above 0, up to a day"});
    return *seconds;
}

int parse_repeat(std::string_view text) {
    const auto repeat = number_of<int>(text);
    // Both ends are allowed; 0 is the default and adds no further pass of the loop.
    if (!repeat || *repeat < 0 || *repeat > longest_repeat)
        throw UsageError(Mistake::bad_value,
                         {"--repeat", text, "a count from 0 to " + std::to_string(longest_repeat)});
    return *repeat;
}

// The regular file a module or the WAV is, by device and inode, however
// it is named; "-" is the file the standard stream `fd` holds, if any.
struct FileNumber {
    // An inode number is unique only within its device, so the two are compared together.
    dev_t device;
    ino_t inode;
    bool operator==(const FileNumber&) const = default;
};

std::optional<FileNumber> regular_file_of(const std::filesystem::path& name, int fd) {
    struct stat s {};
    // stat follows symbolic links, so a link and its target count as one file. A `-` is looked up
    // through its descriptor, so `--wav a.mod - < a.mod` gives the same number on both sides.
    const int looked = name == standard_stream ? ::fstat(fd, &s) : ::stat(name.c_str(), &s);
    // Pipes, devices and names that do not exist yet have no contents to lose, so they count as no
    // file.
    if (looked != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    return FileNumber{s.st_dev, s.st_ino};
}

std::string stream_or_name(const std::filesystem::path& name, const char* stream) {
    return name == standard_stream ? stream : name.string();
}

// A WAV written over a module would replace it: the module must stay.
void check_wav_is_no_module(const ModplayOptions& options) {
    if (!options.wav) return;
    const auto wav = regular_file_of(*options.wav, STDOUT_FILENO);
    // A WAV that does not exist yet ends the check here. Past this line `wav` holds a value, so a
    // module that is no regular file compares unequal to it.
    if (!wav) return;
    for (const std::filesystem::path& module : options.modules)
        if (regular_file_of(module, STDIN_FILENO) == wav)
            throw UsageError(Mistake::output_is_input,
                             {"--wav", stream_or_name(*options.wav, "standard output"),
                              stream_or_name(module, "standard input")});
}

}  // namespace

const char* modplay_usage() {
    // The defaults and ranges in this text are written by hand: a change to ModplayOptions'
    // initial values or to the limits above has to be made here as well.
    return "Usage: modplay [options] FILE.mod ...\n"
           "Plays 4-, 6- or 8-channel modules, one after the other, through the intro's player on\n"
           "the virtual PC's Gravis UltraSound. A FILE of - reads the module from standard input.\n"
           "\n"
           "  --wav FILE       write what the card plays to a WAV file instead of playing it\n"
           "                   (- writes it to standard output)\n"
           "  --seconds N      play N seconds of each module (default: one pass of the song)\n"
           "  --repeat N       play the song's loop N more times (default 0)\n"
           "  --rules RULES    tracker (default): play by ProTracker's rules; intro: by the\n"
           "                   intro's own, as the intro plays its song\n"
           "  --info           print each module's title, form, channels, song and samples,\n"
           "                   and which of its effects the intro's rules play otherwise;\n"
           "                   play nothing\n"
           "  --trace          print the rules, then a line per row: interrupt, position,\n"
           "                   pattern, row, speed, ticks per second\n"
           "  -q, --quiet      no progress line\n"
           "  --gus PORT       the card's port, 210 to 260 (default 220); also --gus-port\n"
           "  --stereo PERCENT stereo separation, 100 as the card pans, 0 for mono\n"
           "  --version        show the version\n"
           "  --help           show this text\n"
           "\n"
           "A value may also follow its option after '=', as in --seconds=30; after --, every\n"
           "argument is a module file, even one that starts with '-'.\n";
}

ModplayOptions parse_modplay_options(int argc, char** argv) {
    const CommandLine line(argc, argv, modplay_options);
    ModplayOptions options;
    // Returns before the checks below, so a request for help needs no module on the command line.
    if (asks_help_or_version(line, options)) return options;
    for (const GivenArgument& argument : line.arguments()) {
        const std::string& value = argument.value;
        if (!argument.option) {
            // Standard input can be read only once, so a second `-` is refused. A file named twice
            // is allowed and stays in the list twice.
            if (value == standard_stream &&
                std::count(options.modules.begin(), options.modules.end(), value) != 0)
                throw UsageError(Mistake::named_twice, {{}, "standard input (-)", "module"});
            options.modules.emplace_back(value);
            continue;
        }
        const std::string_view option = argument.option->name;
        if (option == "--wav") {
            check_output("--wav", value);
            options.wav = value;
        } else if (option == "--seconds") {
            options.seconds = parse_seconds(value);
        } else if (option == "--repeat") {
            options.repeat = parse_repeat(value);
        } else if (option == "--rules") {
            if (value != "tracker" && value != "intro")
                throw UsageError(Mistake::bad_value, {option, value, "tracker or intro"});
            // Only the two words are left after the check above, so one comparison settles the
            // flag.
            options.tracker_rules = value == "tracker";
        } else if (option == "--trace") {
            options.trace = true;
        } else if (option == "--quiet") {
            options.quiet = true;
        } else if (option == "--info") {
            options.info = true;
        } else if (option == "--gus") {
            // The spelling goes along because this option has two names, --gus and --gus-port.
            options.gus_port = parse_card_port(argument.spelled, value);
        } else if (option == "--stereo") {
            options.stereo_percent = parse_stereo(value);
        }
    }
    if (options.modules.empty())
        throw UsageError(Mistake::missing_operand, {{}, {}, "a module file"});
    // A repeat of 0 cannot be told from the default, so `--seconds 30 --repeat 0` passes and only
    // a count above 0 clashes.
    if (options.seconds && options.repeat != 0)
        throw UsageError(Mistake::say_the_same, {"--seconds and --repeat", {}, "how long to play"});
    // Both options print to standard output, where their text would mix with the WAV's bytes. With
    // both given, the message names --trace.
    if (options.wav == standard_stream && (options.trace || options.info))
        throw UsageError(Mistake::standard_output_taken,
                         {options.trace ? "--trace" : "--info", {}, "--wav -"});
    // Needs the whole list of modules, which may come after --wav, so it runs after the walk.
    check_wav_is_no_module(options);
    return options;
}

}  // namespace host
