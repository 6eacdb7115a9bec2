// Names on the host's file system, looked at without throwing: what a name
// means now (or why the system refuses it), which file an output under a name
// would write, and a free name beside a taken one.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace host {

struct NameStatus {
    enum class Kind {
        missing,       // nothing has the name, but its folder may
        folder,        //
        regular_file,  //
        stream,        // a FIFO or a character device
        other,         // a block device, a socket
        refused,       // the system refuses the name itself
    };
    Kind kind = Kind::missing;
    // For refused: why (ENAMETOOLONG, ELOOP, ENOTDIR through a file, EACCES, ...).
    int error_number = 0;
};

// What `name` means, following symbolic links.
NameStatus name_status(const std::filesystem::path& name);

// The file that an output under a name writes: the folder it lands in, by
// device and inode, and its name there, past a symbolic link at the end
// (which OutputFile follows). Any two spellings of one file give the same.
struct FileIdentity {
    dev_t folder_device = 0;
    ino_t folder_inode = 0;
    std::string name;
    bool operator==(const FileIdentity&) const = default;
};

// None when the name's folder cannot be found.
std::optional<FileIdentity> output_identity(const std::filesystem::path& name);
// Whether outputs under the two names would write one file.
bool same_output_file(const std::filesystem::path& a, const std::filesystem::path& b);

// `wanted` when nothing has that name (not even a dangling link), else the
// first of NAME-2.EXT, NAME-3.EXT, ... that is free; a name the system
// refuses is given back for the caller's check to report.
std::filesystem::path free_name(const std::filesystem::path& wanted);

}  // namespace host
