#include "host/modplay/dos_named_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "pc/dos/drive.h"

namespace host {
namespace {

constexpr char copy_name[] = "MODULE.MOD";

}  // namespace

DosNamedFile::DosNamedFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw std::runtime_error(
            "cannot open " + file.string() + ": " +
            (std::filesystem::exists(file, error) ? "not a file" : "no such file"));
    if (::access(file.c_str(), R_OK) != 0)
        throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    file_ = file;
    folder_ = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string name = file.filename().string();
    copied_ = pc::Drive::check_name(name) != 0;
    dos_name_ = copied_ ? copy_name : name;
}

void DosNamedFile::put_on(pc::Drive& drive) const {
    if (copied_) drive.add_copy(dos_name_, file_);
}

}  // namespace host
