// The PC's one drive: a host folder that is its current directory, with a
// private layer on top. Programs name files with plain DOS names; nothing
// outside the folder can be reached. Reads see the private layer first, then
// the folder; whatever the programs create or change lives in the private
// layer only, as files in memory (memfd) that no other process sees and that
// vanish with the run; only where the system makes none, as unnamed files in
// a temporary folder. The folder itself is never written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/unique_fd.h"
#include "platform/bus.h"

namespace pc {

// A descriptor that several holders share; it closes with the last of them.
using SharedFd = std::shared_ptr<const UniqueFd>;

// A program linked into the host rather than kept as a module file (the web
// build's show): EXEC finds it under its DOS name, ahead of the folder's files.
struct BuiltInProgram {
    std::string name;
    krv_program_entry_fn entry = nullptr;
    std::uint32_t image_bytes = 0;
};

class Drive {
  public:
    // Throws std::runtime_error naming the folder when it cannot be opened.
    // The private layer's files fall back on `fallback_folder` (TMPDIR, or
    // /tmp, when empty) where no file can be made in memory.
    explicit Drive(const std::filesystem::path& folder,
                   const std::filesystem::path& fallback_folder = {},
                   std::vector<BuiltInProgram> programs = {});
    Drive(Drive&&) = default;
    Drive& operator=(Drive&&) = default;

    // 0 for a plain 8.3 name; otherwise the DOS error to refuse it with:
    // 3 for paths, drive letters and malformed names, 5 for device names.
    static std::uint16_t check_name(std::string_view name);
    // A DOS name as the drive stores it: upper case.
    static std::string canonical_name(std::string_view name);

    // Why an open failed, for the host's messages.
    enum class Trouble { none, bad_name, missing, link, not_a_file, host_error };
    struct Opened {
        SharedFd fd;              // null unless opened
        std::uint16_t error = 0;  // the DOS error, 0 when opened
        Trouble trouble = Trouble::none;
        int error_number = 0;  // for host_error: the host's errno
    };
    // A writable open of a folder file first copies it into the private layer.
    // Opens of a private file share its one descriptor, which stays open while
    // a handle holds it: whoever reads and writes it keeps a position of its
    // own (pread, pwrite).
    Opened open(std::string_view name, bool writable);
    // A new empty file in the private layer, in place of any file of that name.
    Opened create(std::string_view name);
    std::uint16_t remove(std::string_view name);
    // Puts a file with these bytes into the private layer under a DOS name;
    // throws std::runtime_error when the private folder cannot take it.
    void add_file(std::string_view name, std::span<const std::uint8_t> bytes);
    // The built-in program of that name, if there is one.
    const BuiltInProgram* built_in_program(std::string_view name) const;

    const std::filesystem::path& folder() const { return folder_; }
    // Where the private layer's newest file is: empty for memory, else the
    // fallback folder.
    const std::filesystem::path& private_folder() const { return private_folder_; }

  private:
    // The folder entry that a DOS name means (names match without regard to
    // case), unless a program removed it.
    std::optional<std::string> find(const std::string& canonical) const;
    Opened open_entry(const std::string& entry, int flags) const;
    // A new file of the private layer: in memory, or unnamed in the fallback folder.
    Opened new_private_file();
    Opened new_fallback_file();

    std::filesystem::path folder_;
    UniqueFd directory_;
    std::filesystem::path fallback_folder_;
    std::filesystem::path private_folder_;
    UniqueFd fallback_directory_;
    std::map<std::string, SharedFd> private_files_;  // by canonical name
    std::set<std::string> hidden_;                   // folder files the programs removed
    std::vector<BuiltInProgram> programs_;
};

// The DOS error for a failed host call.
std::uint16_t dos_error_of(int error_number);

}  // namespace pc
