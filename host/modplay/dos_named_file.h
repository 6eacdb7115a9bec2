// Gives a host file a DOS 8.3 name on the virtual PC's drive: the drive is the
// file's own folder, and a file whose name is no DOS name gets a copy under
// one in the drive's private layer (an unnamed file, gone with the run).
#pragma once

#include <filesystem>
#include <string>

#include "pc/dos/drive.h"

namespace host {

class DosNamedFile {
  public:
    // Throws std::runtime_error when the file cannot be read.
    explicit DosNamedFile(const std::filesystem::path& file);

    // The folder for the PC's drive.
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& dos_name() const { return dos_name_; }
    // Puts the copy, where one is needed, on the PC's drive; throws
    // std::runtime_error when it cannot be made.
    void put_on(pc::Drive& drive) const;

  private:
    std::filesystem::path file_;
    std::filesystem::path folder_;
    std::string dos_name_;
    bool copied_ = false;
};

}  // namespace host
