// What a PC is built with: the folder that is its drive, and its sound card.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace pc {

struct PcOptions {
    std::filesystem::path drive_folder;
    std::optional<std::uint16_t> gus_port = 0x220;  // none: no card fitted
};

}  // namespace pc
