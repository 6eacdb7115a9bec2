// A private folder for one fuzzing process, removed with everything in it
// when the process ends normally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

class ScratchFolder {
  public:
    explicit ScratchFolder(const char* purpose);
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes the bytes as the whole content of `file`.
void write_file(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
