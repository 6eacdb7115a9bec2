// What a PC is built with: the folder that is its drive (and the programs
// built in beside its files), what EXEC may run, where the drive keeps what
// the programs write, and its sound card.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos/drive.h"
#include "pc/dos/program_lookup.h"

namespace pc {

// A file that the drive's private layer holds from the start, as if a program
// had written it (a module given a DOS name, say).
struct PrivateFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct PcOptions {
    std::filesystem::path drive_folder;
    std::optional<std::uint16_t> gus_port = 0x220;       // none: no card fitted
    std::vector<BuiltInProgram> built_in_programs = {};  // EXEC finds them ahead of files
    ProgramDigests programs = {};                        // the module files EXEC may run
    // Where the drive keeps what the programs create or change when the
    // system makes no file in memory (empty: TMPDIR, or /tmp).
    std::filesystem::path private_folder = {};
    std::vector<PrivateFile> private_files = {};
};

}  // namespace pc
