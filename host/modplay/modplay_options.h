// The modplay executable's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "host/run/sound_fanout.h"

namespace host {

// A module or WAV file named "-" is standard input or output.
inline constexpr char standard_stream[] = "-";

struct ModplayOptions {
    std::vector<std::filesystem::path> modules;  // played one after the other
    std::optional<std::filesystem::path> wav;    // --wav: record the card's output
    std::optional<double> seconds;               // --seconds: how long each module plays
    int repeat = 0;                              // --repeat: times the song's loop plays again
    bool trace = false;                          // --trace: a line per row tick on stdout
    bool tracker_rules = true;                   // --rules: tracker (ProTracker's) or intro
    bool quiet = false;                          // -q, --quiet: no progress line
    bool info = false;                           // --info: describe the modules, play nothing
    std::uint16_t gus_port = 0x220;              // --gus (--gus-port): where the card sits
    int stereo_percent = OutputStage::as_the_card_pans;  // --stereo: separation of the card's pan
    bool help = false;
    bool version = false;
};

// Throws UsageError (host/run/usage.h) on a command line that makes no sense.
ModplayOptions parse_modplay_options(int argc, char** argv);
const char* modplay_usage();

}  // namespace host
