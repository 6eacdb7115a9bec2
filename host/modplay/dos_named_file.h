// Gives a module a DOS 8.3 name on the virtual PC's drive: the drive is the
// file's own folder, and a module whose name is no DOS name (or that came from
// standard input) gets its bytes under one in the drive's private layer, an
// unnamed file gone with the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/pc_options.h"

namespace host {

class DosNamedFile {
  public:
    // `bytes` are the file's contents, as read.
    DosNamedFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

    // The folder for the PC's drive.
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& dos_name() const { return dos_name_; }
    // The file for the drive's private layer, where the module needs a DOS name.
    std::vector<pc::PrivateFile> private_files() const;

  private:
    std::filesystem::path folder_;
    std::string dos_name_;
    std::vector<std::uint8_t> copy_;
    bool copied_ = false;  // false when the file is used where it is
};

}  // namespace host
