// The launcher executable's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace host {

struct LauncherOptions {
    std::optional<std::string> keys;                // --keys: the answers to type
    std::filesystem::path drive;                    // --drive: the PC's current directory
    std::optional<std::uint16_t> gus_port = 0x220;  // --gus: where the card sits, or none
    bool help = false;
    bool version = false;
};

// A command line that makes no sense; main prints it and exits with code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

LauncherOptions parse_launcher_options(int argc, char** argv);
const char* launcher_usage();

}  // namespace host
