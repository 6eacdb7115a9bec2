#include "host/modplay/dos_named_file.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "host/modplay/modplay_options.h"
#include "pc/dos/drive.h"

namespace host {
namespace {

constexpr char copy_name[] = "MODULE.MOD";

}  // namespace

DosNamedFile::DosNamedFile(const std::filesystem::path& file,
                           const std::vector<std::uint8_t>& bytes) {
    const std::string name = file.filename().string();
    if (file != standard_stream && pc::Drive::check_name(name) == 0) {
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
    std::ofstream out(folder_ / dos_name_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::error_code ignored;
        std::filesystem::remove_all(temporary_, ignored);
        throw std::runtime_error("cannot give " + file.string() + " a DOS name in " +
                                 temporary_.string());
    }
}

DosNamedFile::~DosNamedFile() {
    if (temporary_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(temporary_, ignored);
}

}  // namespace host
