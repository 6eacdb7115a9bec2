/*
 * Creates a uniquely named folder under the system's temporary directory and deletes its whole
 * tree on destruction; a failed creation or file write throws std::runtime_error.
 */
#include "fuzz/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fuzz {

ScratchFolder::ScratchFolder(const char* purpose) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("krv-fuzz-") + purpose + "-XXXXXX"))
            .string();
    // mkdtemp replaces the X's in the string itself, so path_ is taken only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace fuzz
