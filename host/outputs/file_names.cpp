/*
 * Answers questions about output names from stat calls, reporting failures as values. An output is
 * identified by its resolved folder's device and inode plus the last name, so the file itself need
 * not exist yet.
 */
#include "host/outputs/file_names.h"

#include <sys/stat.h>

#include <cerrno>

namespace host {

NameStatus name_status(const std::filesystem::path& name) {
    struct stat status {};
    // stat follows links, so a dangling link also counts as missing.
    if (::stat(name.c_str(), &status) != 0)
        return errno == ENOENT ? NameStatus{} : NameStatus{NameStatus::Kind::refused, errno};
    if (S_ISDIR(status.st_mode)) return {NameStatus::Kind::folder};
    if (S_ISREG(status.st_mode)) return {NameStatus::Kind::regular_file};
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) return {NameStatus::Kind::stream};
    return {NameStatus::Kind::other};
}

std::optional<FileIdentity> output_identity(const std::filesystem::path& name) {
    std::error_code error;
    // Every part that is there is resolved, the last one too when it is a link.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(name, error);
    if (error) return std::nullopt;
    // A bare name that does not exist yet can stay relative, with no parent; its folder is then
    // the current directory.
    const std::filesystem::path folder =
        resolved.has_parent_path() ? resolved.parent_path() : std::filesystem::path(".");
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, resolved.filename().string()};
}

bool same_output_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto first = output_identity(a);
    // Two empty results would compare equal, so the first must hold a value.
    return first && first == output_identity(b);
}

std::filesystem::path free_name(const std::filesystem::path& wanted) {
    std::filesystem::path name = wanted;
    for (int n = 2;; ++n) {
        struct stat status {};
        // Any lstat failure ends the search, not just a missing name; otherwise a name that is too
        // long would loop forever.
        if (::lstat(name.c_str(), &status) != 0) return name;
        // Each try starts again from the wanted name: a.png gives a-2.png, then a-3.png, not
        // a-2-3.png.
        name = wanted;
        name.replace_filename(wanted.stem().string() + "-" + std::to_string(n) +
                              wanted.extension().string());
    }
}

}  // namespace host
