// The one place where EXEC finds a program by its DOS name: a program built
// into the host, or else a file on the drive whose contents have the digest
// this PC was told to run under that name. The
// file is read and checked in full before anything of it is mapped, and what
// is loaded is that checked copy.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pc/dos/dos_notice.h"
#include "pc/dos/drive.h"
#include "pc/dos/program_module.h"
#include "pc/dos/sha256.h"

namespace pc {

// The programs EXEC may run: DOS name (upper case) to the digest of its file.
using ProgramDigests = std::map<std::string, Sha256>;

struct FoundProgram {
    std::unique_ptr<ProgramModule> module;  // loaded, when error is 0
    std::uint16_t error = 0;                // the DOS error EXEC gives otherwise
    std::optional<DosNotice> refusal;       // why, for the host
};

FoundProgram find_program(Drive& drive, std::string_view name, const ProgramDigests& digests);

}  // namespace pc
