// The PC's one drive: a host folder that is its current directory. Programs
// name files with plain DOS names; nothing outside the folder can be reached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/unique_fd.h"
#include "platform/bus.h"

namespace pc {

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
    explicit Drive(const std::filesystem::path& folder, std::vector<BuiltInProgram> programs = {});

    // 0 for a plain 8.3 name; otherwise the DOS error to refuse it with:
    // 3 for paths, drive letters and malformed names, 5 for device names.
    static std::uint16_t check_name(std::string_view name);
    // A DOS name as the drive stores it: upper case.
    static std::string canonical_name(std::string_view name);

    struct Opened {
        UniqueFd fd;
        std::uint16_t error = 0;
    };
    Opened open(std::string_view name, bool writable) const;
    // Creates the file, or truncates it if it is there; reports whether it was new.
    Opened create(std::string_view name, bool* created) const;
    std::uint16_t remove(std::string_view name) const;
    // The built-in program of that name, if there is one.
    const BuiltInProgram* built_in_program(std::string_view name) const;

  private:
    // The folder entry that a DOS name means (names match without regard to case).
    std::optional<std::string> find(std::string_view name) const;
    Opened open_entry(const std::string& entry, int flags) const;

    std::filesystem::path folder_;
    UniqueFd directory_;
    std::vector<BuiltInProgram> programs_;
};

// The DOS error for a failed host call.
std::uint16_t dos_error_of(int error_number);

}  // namespace pc
