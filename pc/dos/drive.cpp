/*
 * Presents one host folder as a DOS drive without changing the files in it. Reads come from the
 * folder; a file that is created or opened for writing becomes a private file, in memory or
 * unnamed in a fallback folder, which lives as long as a descriptor to it. private_files_ maps
 * upper-case names to these, and hidden_ holds the folder's names that were removed. A lookup
 * checks the name, then tries the private files, then the folder less its hidden names. Results
 * carry both a DOS error and the trouble behind it.
 */
#include "pc/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "pc/dos/errors.h"

namespace pc {
namespace {

// Slash, backslash and colon are absent, so a name that passes cannot lead to another folder or
// drive.
constexpr std::string_view allowed_punctuation = "!#$%&'()-@^_`{}~";
constexpr std::array<std::string_view, 13> device_names = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1",   "COM2",   "COM3",
    "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$", "CONFIG$"};

bool name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           allowed_punctuation.find(c) != std::string_view::npos;
}

// An empty descriptor becomes a null pointer, so callers need to test only the pointer.
SharedFd share(UniqueFd fd) {
    return fd ? std::make_shared<const UniqueFd>(std::move(fd)) : nullptr;
}

// A file in memory, which no other process sees; none where the system
// makes none (the browser's).
UniqueFd memory_file() {
#ifdef __linux__
    return UniqueFd(::memfd_create("krv-drive", MFD_CLOEXEC));
#else
    // Set as a failed system call would, for callers that look at errno.
    errno = ENOSYS;
    return UniqueFd();
#endif
}

std::filesystem::path temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

// Whatever has no case of its own, such as EACCES or EIO, becomes access_denied.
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

// The folder is held by descriptor and entries are opened relative to it, so renaming the folder
// later does not lead the drive elsewhere.
Drive::Drive(const std::filesystem::path& folder, const std::filesystem::path& fallback_folder,
             std::vector<BuiltInProgram> programs)
    : folder_(folder),
      directory_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      fallback_folder_(fallback_folder.empty() ? temporary_folder() : fallback_folder),
      programs_(std::move(programs)) {
    if (!directory_)
        throw std::runtime_error("cannot open the drive folder " + folder.string() + ": " +
                                 std::strerror(errno));
}

// Changes ASCII letters only, whatever the locale, and does not check the name.
std::string Drive::canonical_name(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Returns 0 for a valid 8.3 name. "README.TXT" passes; ".TXT" fails for its empty base, and
// "A.B.C" because its extension, "B.C", holds a dot.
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
    // A device name is reserved with any extension, so "con.txt" is refused as well.
    const std::string device = canonical_name(base);
    if (std::find(device_names.begin(), device_names.end(), device) != device_names.end())
        return dos_error::access_denied;
    return 0;
}

// Host names may differ in case alone, so the folder is listed and compared in upper case. Entries
// that are not valid DOS names stay invisible.
std::optional<std::string> Drive::find(const std::string& canonical) const {
    if (hidden_.count(canonical)) return std::nullopt;
    // Opening "." anew gives each listing its own read position, which a duplicate of directory_
    // would share. Once fdopendir() succeeds, closedir() closes this descriptor.
    const int listing = ::openat(directory_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return std::nullopt;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return std::nullopt;
    }
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entry_name = entry->d_name;
        if (check_name(entry_name) == 0 && canonical_name(entry_name) == canonical)
            matches.emplace_back(entry_name);
    }
    ::closedir(dir);
    if (matches.empty()) return std::nullopt;
    // Capitals sort before small letters, so README.TXT wins over readme.txt.
    return *std::min_element(matches.begin(), matches.end());  // the same choice on every run
}

Drive::Opened Drive::open_entry(const std::string& entry, int flags) const {
    // No symbolic links, and nothing but regular files: a FIFO or a device
    // would hang or leave the folder. O_NONBLOCK keeps the open itself from waiting.
    UniqueFd fd(
        ::openat(directory_.get(), entry.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        const int error = errno;
        // With O_NOFOLLOW, ELOOP is how the system reports that the entry is a symbolic link.
        if (error == ELOOP) return {nullptr, dos_error::access_denied, Trouble::link, error};
        return {nullptr, dos_error_of(error), Trouble::host_error, error};
    }
    // The check is made on the open descriptor, so it concerns the very file that will be read,
    // even if the name has since changed hands.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {nullptr, dos_error::access_denied, Trouble::not_a_file, 0};
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return {share(std::move(fd)), 0};
}

Drive::Opened Drive::new_private_file() {
    UniqueFd fd = memory_file();
    // Recorded before the fallback is tried, so an error message can name the folder even when
    // that fails; an empty path stands for memory.
    private_folder_ = fd ? std::filesystem::path() : fallback_folder_;
    return fd ? Opened{share(std::move(fd)), 0} : new_fallback_file();
}

Drive::Opened Drive::new_fallback_file() {
    // Opened at first need and then kept for later files.
    if (!fallback_directory_)
        fallback_directory_ =
            UniqueFd(::open(fallback_folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fallback_directory_) return {nullptr, dos_error_of(errno), Trouble::host_error, errno};
    // O_TMPFILE makes a file without a name, which the system drops with its last descriptor.
    UniqueFd fd(::openat(fallback_directory_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    // A full disk or quota would stop a named file as well, so only other errors lead to the
    // second way.
    if (!fd && errno != ENOSPC && errno != EDQUOT) {
        // A file system without unnamed files: a hidden name, gone at once.
        for (unsigned attempt = 0; !fd && attempt < 100; ++attempt) {
            // O_EXCL refuses a name already in use; that alone calls for another try, and any
            // other error ends the loop. Unlinking at once leaves the descriptor as the only way
            // to the data.
            const std::string name =
                ".krv-drive-" + std::to_string(::getpid()) + "-" + std::to_string(::random());
            fd = UniqueFd(::openat(fallback_directory_.get(), name.c_str(),
                                   O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (fd)
                ::unlinkat(fallback_directory_.get(), name.c_str(), 0);
            else if (errno != EEXIST)
                break;
        }
    }
    if (!fd) return {nullptr, dos_error_of(errno), Trouble::host_error, errno};
    return {share(std::move(fd)), 0};
}

Drive::Opened Drive::open(std::string_view name, bool writable) {
    if (const auto error = check_name(name)) return {nullptr, error, Trouble::bad_name};
    const std::string canonical = canonical_name(name);
    // Private files come before hidden_ is consulted, so a name removed and then created again is
    // found. Every opener gets the same descriptor, which is why each DOS handle keeps its own
    // position.
    if (const auto kept = private_files_.find(canonical); kept != private_files_.end())
        return {kept->second, 0};
    const auto entry = find(canonical);
    if (!entry) return {nullptr, dos_error::file_not_found, Trouble::missing};
    // Read-only even when the caller wants to write, since the original serves only as the source
    // of the copy.
    Opened original = open_entry(*entry, O_RDONLY);
    if (original.error || !writable) return original;
    // A change goes into a private copy.
    Opened copy = new_private_file();
    if (copy.error) return copy;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(original.fd->get(), buffer, sizeof buffer, at);
        if (n == 0) break;
        // A short write counts as a failure too, so a cut-off copy is not kept.
        if (n < 0 || ::pwrite(copy.fd->get(), buffer, static_cast<std::size_t>(n), at) != n) {
            const int error = n < 0 || errno == 0 ? EIO : errno;
            return {nullptr, dos_error_of(error), Trouble::host_error, error};
        }
        at += n;
    }
    // Entered only once complete: after a failure the name still leads to the folder's file.
    private_files_[canonical] = copy.fd;
    return copy;
}

Drive::Opened Drive::create(std::string_view name) {
    if (const auto error = check_name(name)) return {nullptr, error, Trouble::bad_name};
    const std::string canonical = canonical_name(name);
    // What the name means in the folder still decides: no file can be made
    // where a link, a folder or a device is.
    if (!private_files_.count(canonical))
        if (const auto entry = find(canonical)) {
            struct stat status {};
            if (::fstatat(directory_.get(), entry->c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(status.st_mode))
                return {nullptr, dos_error::access_denied,
                        S_ISLNK(status.st_mode) ? Trouble::link : Trouble::not_a_file};
        }
    // Always a new, empty file. Handles open on an earlier file of this name keep the old data.
    Opened made = new_private_file();
    if (made.error) return made;
    private_files_[canonical] = made.fd;
    return made;
}

std::uint16_t Drive::remove(std::string_view name) {
    if (const auto error = check_name(name)) return error;
    const std::string canonical = canonical_name(name);
    // Looked up before the erase, because a private copy may cover a file in the folder. Then both
    // must go: dropping only the copy would bring the original back.
    const auto entry = find(canonical);
    if (private_files_.erase(canonical) == 0) {
        if (!entry) return dos_error::file_not_found;
        struct stat status {};
        if (::fstatat(directory_.get(), entry->c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(status.st_mode))
            return dos_error::access_denied;
    }
    // The folder's entry itself stays; from now on find() passes over it.
    if (entry) hidden_.insert(canonical);
    return 0;
}

// Puts a ready-made file on the drive, in front of any file of that name in the folder. The name
// is not checked, and failure throws instead of giving a DOS error.
void Drive::add_file(std::string_view name, std::span<const std::uint8_t> bytes) {
    Opened made = new_private_file();
    std::size_t done = 0;
    while (made.fd && done < bytes.size()) {
        // A plain write() will do, as the new file's offset starts at 0 and moves on with each
        // part.
        const ssize_t n = ::write(made.fd->get(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            made.error_number = n < 0 ? errno : ENOSPC;
            made.fd.reset();
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // Reached with no descriptor both when the file could not be made and when a write failed;
    // error_number is set either way.
    if (!made.fd)
        throw std::runtime_error(
            "cannot put " + canonical_name(name) + " in the drive's private layer " +
            (private_folder_.empty() ? "in memory" : "in " + private_folder_.string()) + ": " +
            std::strerror(made.error_number));
    private_files_[canonical_name(name)] = std::move(made.fd);
}

// The pointer leads into programs_, so it must not outlive the drive. Of two programs with the
// same name the first is found.
const BuiltInProgram* Drive::built_in_program(std::string_view name) const {
    if (check_name(name) != 0) return nullptr;
    const std::string wanted = canonical_name(name);
    for (const BuiltInProgram& program : programs_)
        if (canonical_name(program.name) == wanted) return &program;
    return nullptr;
}

}  // namespace pc
