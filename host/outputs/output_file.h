// Where a run writes one of its outputs, and how, so that the user's files
// come to no harm:
// - a new name or an existing regular file: the file is written unnamed
//   (O_TMPFILE) in the target's folder and linked into place by commit(), so
//   a run that stops, fails or is killed leaves no partial file under any
//   name; where the file system has no unnamed files, under a hidden name
//   beside the target that goes again unless committed;
// - "-" (standard output), a pipe, a terminal or another character device:
//   written straight, never replaced, unlinked or renamed over;
// - anything else (a folder, a block device, a socket) is refused.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "pc/dos/unique_fd.h"

namespace host {

struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class OutputTarget { new_file, regular_file, stream, unusable };
// What a target is now; "-" is a stream.
OutputTarget output_target(const std::filesystem::path& target);

class OutputFile {
  public:
    // Throws OutputError naming the target when it cannot be written.
    explicit OutputFile(std::filesystem::path target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without commit(), nothing is left under the target's name.
    ~OutputFile();

    int fd() const { return fd_.get(); }
    bool streamed() const { return streamed_; }
    // The target as a message names it: standard output for "-".
    std::string name() const;
    // Writes all the bytes or throws OutputError.
    void write(const void* bytes, std::size_t count);
    // Puts a complete file in place (for a stream: nothing more to do).
    void commit();

  private:
    std::filesystem::path target_;
    pc::UniqueFd fd_;
    bool streamed_ = false;
    bool committed_ = false;
    std::filesystem::path hidden_;  // the fallback's name, while it has one
    int leftover_slot_ = -1;
};

}  // namespace host
