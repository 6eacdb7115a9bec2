// The modplay executable's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace host {

struct ModplayOptions {
    std::filesystem::path module;              // the module file to play
    std::optional<std::filesystem::path> wav;  // --wav: record the card's output
    std::optional<double> seconds;             // --seconds: how long; default one pass of the song
    bool trace = false;                        // --trace: a line per row tick on stdout
    std::uint16_t gus_port = 0x220;            // --gus-port: where the card sits
    int stereo_percent = 100;                  // --stereo: separation of the card's pan
    bool help = false;
};

// Throws UsageError (host/launcher_options.h) on a command line that makes no sense.
ModplayOptions parse_modplay_options(int argc, char** argv);
const char* modplay_usage();

}  // namespace host
