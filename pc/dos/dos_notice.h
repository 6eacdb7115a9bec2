// What DOS tells the host about, beside what it answers the programs: a
// program that EXEC would not run, and a file that a program could not make
// or write.
#pragma once

#include <filesystem>
#include <string>

namespace pc {

struct DosNotice {
    enum class Kind {
        program_missing,       // no such file on the drive
        program_is_link,       // a symbolic link
        program_not_a_file,    // a folder, a FIFO, a device
        program_unreadable,    // the host could not read it (error_number)
        program_unknown,       // its digest is not one this PC runs
        program_not_loadable,  // the right digest, but no module with an entry
        file_not_written,      // create or write failed in the private layer (error_number)
        file_in_the_way,  // create refused: the folder has a link, folder or device of that name
    };
    Kind kind;
    std::string name;  // the DOS name, upper case
    int error_number = 0;
    // The drive's folder for a program; for a file, the folder its private
    // layer fell back on, or empty when the file was in memory.
    std::filesystem::path folder = {};
};

}  // namespace pc
