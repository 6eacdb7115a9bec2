/*
 * Puts what DOS noticed into one line on stderr and remembers that something came. Notices about a
 * program that did not run are printed as they come, while the two kinds of write fault share one
 * flag, so that only the first of them is printed.
 */
#include "host/run/dos_messages.h"

#include <cstring>
#include <iostream>
#include <string>

namespace host {
namespace {

std::string text(const pc::DosNotice& notice) {
    using Kind = pc::DosNotice::Kind;
    const std::string program = "the show did not run: " + notice.name;
    const std::string in_drive = program + " in " + notice.folder.string();
    switch (notice.kind) {
        case Kind::program_missing:
            return program + " is not in " + notice.folder.string();
        case Kind::program_is_link:
            return in_drive + " is a symbolic link, which is not run";
        case Kind::program_not_a_file:
            return in_drive + " is not a regular file";
        case Kind::program_unreadable:
            return in_drive + " cannot be read (" + std::strerror(notice.error_number) + ")";
        case Kind::program_unknown:
            return in_drive + " is not the show that was built with this launcher";
        case Kind::program_not_loadable:
            return in_drive + " is not a program module";
        // An empty folder picks the shorter wording. With /tmp and ENOSPC the line says "in memory
        // or in TMPDIR (/tmp: No space left on device)".
        case Kind::file_not_written:
            // In memory, or in the folder the drive falls back on.
            return "cannot write " + notice.name +
                   (notice.folder.empty()
                        ? " in memory for the drive's private layer ("
                        : " in memory or in TMPDIR (" + notice.folder.string() + ": ") +
                   std::strerror(notice.error_number) + "); the music is off";
        case Kind::file_in_the_way:
            return "cannot write " + notice.name + ": " + notice.folder.string() +
                   " holds a link, a folder or a device of that name; the music is off";
    }
    // Only a value outside the listed kinds gets here; as the switch has no default, a compiler
    // can warn about a kind left out.
    return notice.name;
}

}  // namespace

void DosMessages::notice(const pc::DosNotice& notice) {
    // Set for faults that print nothing too, and not set back afterwards: IntroOutputs::finish()
    // then returns 1.
    run_incomplete_ = true;
    if (notice.kind == pc::DosNotice::Kind::file_not_written ||
        notice.kind == pc::DosNotice::Kind::file_in_the_way) {
        if (write_fault_told_) return;
        write_fault_told_ = true;
    }
    std::cerr << "launcher: " << text(notice) << "\n";
}

}  // namespace host
