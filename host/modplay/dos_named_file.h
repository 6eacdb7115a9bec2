// Gives a host file a DOS 8.3 name in a folder that the virtual PC can use as
// its drive: the file's own folder when its name already is one, otherwise a
// private temporary folder holding a copy, removed again at the end.
#pragma once

#include <filesystem>
#include <string>

namespace host {

class DosNamedFile {
  public:
    // Throws std::runtime_error when the file cannot be read or copied.
    explicit DosNamedFile(const std::filesystem::path& file);
    DosNamedFile(const DosNamedFile&) = delete;
    DosNamedFile& operator=(const DosNamedFile&) = delete;
    ~DosNamedFile();

    const std::filesystem::path& folder() const { return folder_; }
    const std::string& dos_name() const { return dos_name_; }

  private:
    std::filesystem::path folder_;
    std::string dos_name_;
    std::filesystem::path temporary_;  // empty when the file is used where it is
};

}  // namespace host
