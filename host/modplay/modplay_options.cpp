#include "host/modplay/modplay_options.h"

#include <cmath>
#include <string>
#include <string_view>

#include "host/run/launcher_options.h"

namespace host {
namespace {

constexpr double longest_run_seconds = 24 * 3600;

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

}  // namespace

const char* modplay_usage() {
    return "Usage: modplay FILE.mod [options]\n"
           "Plays a 4-, 6- or 8-channel module through the intro's player on the virtual PC's\n"
           "Gravis UltraSound.\n"
           "\n"
           "  --wav FILE       write what the card plays to a WAV file instead of playing it\n"
           "  --seconds N      play N seconds (default: one pass of the song)\n"
           "  --trace          print a line per row: interrupt, position, pattern, row, speed,\n"
           "                   ticks per second\n"
           "  --gus-port PORT  the card's port, 210 to 260 (default 220)\n"
           "  --stereo PERCENT stereo separation, 100 as the card pans, 0 for mono\n"
           "  --help           show this text\n";
}

ModplayOptions parse_modplay_options(int argc, char** argv) {
    ModplayOptions options;
    bool have_module = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(arg + ": expected a value after it");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--wav") {
            options.wav = value();
            check_writable("--wav", *options.wav);
        } else if (arg == "--seconds") {
            options.seconds = parse_seconds(value());
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--gus-port") {
            options.gus_port = parse_card_port("--gus-port", value());
        } else if (arg == "--stereo") {
            options.stereo_percent = parse_stereo(value());
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option " + arg + " (see --help)");
        } else if (have_module) {
            throw UsageError("one module at a time, got '" + arg + "' too");
        } else {
            options.module = arg;
            have_module = true;
        }
    }
    if (!have_module && !options.help) throw UsageError("expected a module file (see --help)");
    return options;
}

}  // namespace host
