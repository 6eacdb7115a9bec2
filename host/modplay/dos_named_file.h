// Gives a module a DOS 8.3 name in a folder that the virtual PC can use as
// its drive: the file's own folder when its name already is one, otherwise a
// private temporary folder holding its bytes (so also for a module read from
// standard input), removed again at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

class DosNamedFile {
  public:
    // `bytes` are the file's contents, as read. Throws std::runtime_error when
    // the temporary copy cannot be made.
    DosNamedFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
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
