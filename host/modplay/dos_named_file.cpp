#include "host/modplay/dos_named_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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
    const std::string name = file.filename().string();
    if (pc::Drive::check_name(name) == 0) {
        folder_ = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        dos_name_ = name;
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "modplay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(std::string("cannot make a temporary folder: ") +
                                 std::strerror(errno));
    temporary_ = pattern;
    folder_ = temporary_;
    dos_name_ = copy_name;
    std::filesystem::copy_file(file, folder_ / dos_name_, error);
    if (error) {
        std::filesystem::remove_all(temporary_, error);
        throw std::runtime_error("cannot copy " + file.string() +
                                 " to a DOS name: " + error.message());
    }
}

DosNamedFile::~DosNamedFile() {
    if (temporary_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(temporary_, ignored);
}

}  // namespace host
