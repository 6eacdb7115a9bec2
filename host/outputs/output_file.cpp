/*
 * Sorts a target name into a kind, opens a descriptor to suit it, and puts the written bytes under
 * that name at the end. The constructor settles on one of three routes, which commit() and the
 * destructor then follow: a stream written directly, an unnamed file, or a file under a hidden
 * name kept in hidden_ and noted as a leftover. Bytes are written first and committed last; once
 * committed_ is set, the destructor removes nothing.
 */
#include "host/outputs/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "host/outputs/file_names.h"
#include "host/outputs/leftover_files.h"

namespace host {
namespace {

bool is_standard_output(const std::filesystem::path& target) {
    return target == "-";
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

std::string error_text(int error_number) {
    return std::strerror(error_number);
}

// Makes `make(name)` succeed for some hidden name beside the target that no
// file has yet (".NAME.1a2b3c4d"); `make` returns 0 or an errno. Returns the
// name, or empty with errno set.
template <typename Make>
std::filesystem::path with_hidden_name(const std::filesystem::path& target, Make make) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(seed()));
        std::string hidden = ".";
        hidden += target.filename().string();
        hidden += suffix;
        const std::filesystem::path name = folder_of(target) / hidden;
        const int error = make(name);
        if (error == 0) return name;
        errno = error;
        // A taken name gives EEXIST and a new draw, up to 100 in all; another error ends the
        // search, since a different name would not cure it.
        if (error != EEXIST) break;
    }
    return {};
}

// The usual permissions of a new file.
void give_usual_mode(int fd) {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644, in place of the 0600 the file was created with.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

OutputTarget output_target(const std::filesystem::path& target) {
    if (is_standard_output(target)) return OutputTarget::stream;
    switch (name_status(target).kind) {
        case NameStatus::Kind::missing:
            return OutputTarget::new_file;
        case NameStatus::Kind::regular_file:
            return OutputTarget::regular_file;
        case NameStatus::Kind::stream:
            return OutputTarget::stream;
        default:
            return OutputTarget::unusable;
    }
}

OutputFile::OutputFile(std::filesystem::path target) : target_(std::move(target)) {
    const OutputTarget kind = output_target(target_);
    if (kind == OutputTarget::unusable)
        throw OutputError("cannot write " + target_.string() +
                          ": it is neither a regular file nor a pipe or character device");
    if (kind == OutputTarget::stream) {
        streamed_ = true;
        // The duplicate gives fd_ a descriptor of its own, apart from standard output's. A named
        // stream is opened without O_CREAT, so one that has vanished since the check is an error,
        // not a new file.
        fd_ = pc::UniqueFd(is_standard_output(target_)
                               ? ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                               : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!fd_) throw OutputError("cannot write " + name() + ": " + error_text(errno));
        return;
    }
    // A symbolic link keeps pointing where it did: the file it names is replaced.
    if (kind == OutputTarget::regular_file) {
        std::error_code error;
        // Resolved before the folder is taken: linking and renaming work only within one file
        // system, and the file behind the link may lie on another.
        const auto resolved = std::filesystem::weakly_canonical(target_, error);
        if (!error) target_ = resolved;
    }
    const std::filesystem::path folder = folder_of(target_);
    fd_ = pc::UniqueFd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    // Errors that can mean there is no support for unnamed files here; others are reported below.
    if (!fd_ && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        hidden_ = with_hidden_name(target_, [&](const std::filesystem::path& name) {
            fd_ = pc::UniqueFd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            return fd_ ? 0 : errno;
        });
        if (fd_) leftover_slot_ = note_leftover_file(hidden_);
    }
    if (!fd_)
        throw OutputError("cannot write " + target_.string() + ": cannot create a file in " +
                          folder.string() + " (" + error_text(errno) + ")");
    give_usual_mode(fd_.get());
}

OutputFile::~OutputFile() {
    if (committed_ || hidden_.empty()) return;
    ::unlink(hidden_.c_str());
    forget_leftover_file(leftover_slot_);
}

std::string OutputFile::name() const {
    return is_standard_output(target_) ? "standard output" : target_.string();
}

void OutputFile::write(const void* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next turn offers the
        // other 6 from offset 4.
        const ssize_t n = ::write(fd_.get(), static_cast<const char*>(bytes) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw OutputError("cannot write " + name() + ": " + error_text(n < 0 ? errno : EIO));
        done += static_cast<std::size_t>(n);
    }
}

void OutputFile::commit() {
    if (committed_) return;
    if (streamed_) {
        committed_ = true;
        return;
    }
    // Synced before the name points at the file, so that a crash does not leave the name on lost
    // data. EINVAL means the descriptor cannot be synced, and passes.
    if (::fsync(fd_.get()) != 0 && errno != EINVAL)
        throw OutputError("cannot write " + name() + ": " + error_text(errno));
    // The target may have become something else while the run went on.
    if (output_target(target_) == OutputTarget::stream ||
        output_target(target_) == OutputTarget::unusable)
        throw OutputError("cannot write " + name() +
                          ": it is no longer a regular file; it was left as it is");
    std::filesystem::path placed = hidden_;
    if (placed.empty()) {
        // The /proc entry is a symbolic link, and AT_SYMLINK_FOLLOW makes linkat() link the file
        // behind it. linkat() never replaces a name, so an existing target gives EEXIST.
        const std::string unnamed = "/proc/self/fd/" + std::to_string(fd_.get());
        if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            committed_ = true;
            return;
        }
        if (errno != EEXIST) throw OutputError("cannot write " + name() + ": " + error_text(errno));
        // An existing file is replaced in one step: linked beside it, renamed over it.
        placed = with_hidden_name(target_, [&](const std::filesystem::path& beside) {
            return ::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, beside.c_str(),
                            AT_SYMLINK_FOLLOW) == 0
                       ? 0
                       : errno;
        });
        if (placed.empty()) throw OutputError("cannot write " + name() + ": " + error_text(errno));
    }
    if (::rename(placed.c_str(), target_.c_str()) != 0) {
        // Kept because unlink() may change errno. Only a name made in this call is removed here;
        // hidden_ is left to the destructor.
        const int error = errno;
        if (placed != hidden_) ::unlink(placed.c_str());
        throw OutputError("cannot write " + name() + ": " + error_text(error));
    }
    committed_ = true;
    forget_leftover_file(leftover_slot_);
}

}  // namespace host
