/*
 * Checks paths from the command line and throws UsageError for one that cannot serve. The checks
 * build on name_status, which tells what a name stands for, and on each other: check_output and
 * check_folder_to_fill settle their own cases and leave the rest to check_writable, which looks at
 * the containing folder. Nothing is created here, so a check tells how things stand at that moment
 * only.
 */
#include "host/run/path_checks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/outputs/file_names.h"
#include "host/run/usage.h"

namespace host {
namespace {

using Kind = NameStatus::Kind;

UsageError refused(const std::string& option, const std::filesystem::path& name, int error) {
    return UsageError(Mistake::refused_name, {option, name.native(), std::strerror(error)});
}

}  // namespace

void check_writable(const std::string& option, const std::filesystem::path& file) {
    const NameStatus named = name_status(file);
    if (named.kind == Kind::refused) throw refused(option, file, named.error_number);
    // A trailing '/' leaves filename() empty: "out/" names a folder even when none is there.
    if (file.filename().empty() || named.kind == Kind::folder)
        throw UsageError(Mistake::not_a_file_name, {option, file.native()});
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const NameStatus holder = name_status(folder);
    // Stays 0 only for a folder that can be both written and searched, since making a file in it
    // needs both rights.
    int error = 0;
    if (holder.kind == Kind::refused)
        error = holder.error_number;
    else if (holder.kind == Kind::missing)
        error = ENOENT;
    else if (holder.kind != Kind::folder)
        error = ENOTDIR;
    else if (::access(folder.c_str(), W_OK | X_OK) != 0)
        error = errno;
    if (error != 0)
        throw UsageError(Mistake::cannot_write_into,
                         {option, folder.native(), std::strerror(error)});
}

void check_output(const std::string& option, const std::filesystem::path& file) {
    if (file == "-") return;
    switch (name_status(file).kind) {
        case Kind::stream:
            return;
        case Kind::other:
            throw UsageError(Mistake::not_an_output, {option, file.native()});
        // A refused or missing name and a folder land here too; check_writable sorts them out.
        default:
            check_writable(option, file);
    }
}

void check_folder(const std::string& option, const std::filesystem::path& folder) {
    const NameStatus named = name_status(folder);
    if (named.kind == Kind::refused) throw refused(option, folder, named.error_number);
    if (named.kind != Kind::folder)
        throw UsageError(Mistake::not_a_folder, {option, folder.native()});
}

void check_folder_to_fill(const std::string& option, const std::filesystem::path& folder) {
    const NameStatus named = name_status(folder);
    switch (named.kind) {
        case Kind::refused:
            throw refused(option, folder, named.error_number);
        case Kind::folder:
            // The name is only a probe: with it, the folder itself becomes the parent that
            // check_writable tests.
            check_writable(option, folder / "frame.png");
            return;
        case Kind::missing:
            // The folder is made when the run starts (a trailing '/' names it too).
            check_writable(option, folder.has_filename() ? folder : folder.parent_path());
            return;
        default:
            throw UsageError(Mistake::file_not_folder, {option, folder.native()});
    }
}

}  // namespace host
