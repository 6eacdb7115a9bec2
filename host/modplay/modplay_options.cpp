#include "host/modplay/modplay_options.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "host/run/option_values.h"

namespace host {
namespace {

constexpr double longest_run_seconds = 24 * 3600;
constexpr int longest_repeat = 1000;

double parse_seconds(const std::string& text) {
    std::size_t used = 0;
    double seconds = 0;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(seconds) || seconds <= 0 ||
        seconds > longest_run_seconds)
        throw UsageError("--seconds: expected a number of seconds above 0, up to a day, got '" +
                         text + "'");
    return seconds;
}

int parse_repeat(const std::string& text) {
    int repeat = -1;
    std::size_t used = 0;
    try {
        repeat = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || repeat < 0 || repeat > longest_repeat)
        throw UsageError("--repeat: expected a count from 0 to " + std::to_string(longest_repeat) +
                         ", got '" + text + "'");
    return repeat;
}

}  // namespace

const char* modplay_usage() {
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
           "  --help           show this text\n";
}

ModplayOptions parse_modplay_options(int argc, char** argv) {
    ModplayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(arg + ": expected a value after it");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--wav") {
            options.wav = value();
            if (*options.wav != standard_stream) check_writable("--wav", *options.wav);
        } else if (arg == "--seconds") {
            options.seconds = parse_seconds(value());
        } else if (arg == "--repeat") {
            options.repeat = parse_repeat(value());
        } else if (arg == "--rules") {
            const std::string rules = value();
            if (rules != "tracker" && rules != "intro")
                throw UsageError("--rules: expected tracker or intro, got '" + rules + "'");
            options.tracker_rules = rules == "tracker";
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--info") {
            options.info = true;
        } else if (arg == "--gus" || arg == "--gus-port") {
            options.gus_port = parse_card_port(arg, value());
        } else if (arg == "--stereo") {
            options.stereo_percent = parse_stereo(value());
        } else if (arg.starts_with("-") && arg != standard_stream) {
            throw UsageError("unknown option " + arg + " (see --help)");
        } else {
            if (arg == standard_stream &&
                std::count(options.modules.begin(), options.modules.end(), arg) != 0)
                throw UsageError("standard input (-) holds one module, named twice");
            options.modules.emplace_back(arg);
        }
    }
    if (options.help || options.version) return options;
    if (options.modules.empty()) throw UsageError("expected a module file (see --help)");
    if (options.seconds && options.repeat != 0)
        throw UsageError("--seconds and --repeat both say how long to play; give one");
    if (options.wav == standard_stream && (options.trace || options.info))
        throw UsageError(std::string(options.trace ? "--trace" : "--info") +
                         " prints to standard output, where --wav - writes the sound");
    return options;
}

}  // namespace host
