// What a PC is built with: the folder that is its drive (and the programs
// built in beside its files), and its sound card.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "pc/dos/drive.h"

namespace pc {

struct PcOptions {
    std::filesystem::path drive_folder;
    std::optional<std::uint16_t> gus_port = 0x220;       // none: no card fitted
    std::vector<BuiltInProgram> built_in_programs = {};  // besides the folder's files
};

}  // namespace pc
