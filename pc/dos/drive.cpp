#include "pc/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "pc/dos/errors.h"

namespace pc {
namespace {

constexpr std::string_view allowed_punctuation = "!#$%&'()-@^_`{}~";
constexpr std::array<std::string_view, 13> device_names = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",   "COM3",
    "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$", "CONFIG$"};

bool name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           allowed_punctuation.find(c) != std::string_view::npos;
}

}  // namespace

std::uint16_t dos_error_of(int error_number) {
    switch (error_number) {
        case ENOENT:
            return dos_error::file_not_found;
        case ENOTDIR:
            return dos_error::path_not_found;
        case EMFILE:
        case ENFILE:
            return dos_error::too_many_open_files;
        default:
            return dos_error::access_denied;
    }
}

Drive::Drive(const std::filesystem::path& folder, std::vector<BuiltInProgram> programs)
    : folder_(folder),
      directory_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      programs_(std::move(programs)) {
    if (!directory_)
        throw std::runtime_error("cannot open the drive folder " + folder.string() + ": " +
                                 std::strerror(errno));
}

std::string Drive::canonical_name(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::uint16_t Drive::check_name(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3 ||
        extension.find('.') != std::string_view::npos)
        return dos_error::path_not_found;
    if (!std::all_of(base.begin(), base.end(), name_character) ||
        !std::all_of(extension.begin(), extension.end(), name_character))
        return dos_error::path_not_found;
    const std::string device = canonical_name(base);
    if (std::find(device_names.begin(), device_names.end(), device) != device_names.end())
        return dos_error::access_denied;
    return 0;
}

std::optional<std::string> Drive::find(std::string_view name) const {
    const int listing = ::openat(directory_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return std::nullopt;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return std::nullopt;
    }
    const std::string wanted = canonical_name(name);
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entry_name = entry->d_name;
        if (check_name(entry_name) == 0 && canonical_name(entry_name) == wanted)
            matches.emplace_back(entry_name);
    }
    ::closedir(dir);
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());  // the same choice on every run
}

Drive::Opened Drive::open_entry(const std::string& entry, int flags) const {
    // No symbolic links, and nothing but regular files: a FIFO or a device
    // would hang or leave the folder. O_NONBLOCK keeps the open itself from waiting.
    UniqueFd fd(::openat(directory_.get(), entry.c_str(),
                         flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644));
    if (!fd) return {UniqueFd(), dos_error_of(errno)};
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {UniqueFd(), dos_error::access_denied};
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return {std::move(fd), 0};
}

Drive::Opened Drive::open(std::string_view name, bool writable) const {
    if (const auto error = check_name(name)) return {UniqueFd(), error};
    const auto entry = find(name);
    if (!entry) return {UniqueFd(), dos_error::file_not_found};
    return open_entry(*entry, writable ? O_RDWR : O_RDONLY);
}

Drive::Opened Drive::create(std::string_view name, bool* created) const {
    *created = false;
    if (const auto error = check_name(name)) return {UniqueFd(), error};
    if (const auto entry = find(name)) return open_entry(*entry, O_RDWR | O_TRUNC);
    Opened opened = open_entry(canonical_name(name), O_RDWR | O_CREAT | O_EXCL);
    *created = opened.error == 0;
    return opened;
}

std::uint16_t Drive::remove(std::string_view name) const {
    if (const auto error = check_name(name)) return error;
    const auto entry = find(name);
    if (!entry) return dos_error::file_not_found;
    if (::unlinkat(directory_.get(), entry->c_str(), 0) != 0) return dos_error_of(errno);
    return 0;
}

const BuiltInProgram* Drive::built_in_program(std::string_view name) const {
    if (check_name(name) != 0) return nullptr;
    const std::string wanted = canonical_name(name);
    for (const BuiltInProgram& program : programs_)
        if (canonical_name(program.name) == wanted) return &program;
    return nullptr;
}

}  // namespace pc
