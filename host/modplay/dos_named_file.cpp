/*
 * The constructor decides once whether the module is used in place or needs a copy under a DOS
 * name, and private_files hands out that copy.
 */
#include "host/modplay/dos_named_file.h"

#include "host/modplay/modplay_options.h"

namespace host {
namespace {

constexpr char copy_name[] = "MODULE.MOD";

}  // namespace

DosNamedFile::DosNamedFile(const std::filesystem::path& file,
                           const std::vector<std::uint8_t>& bytes) {
    const std::string name = file.filename().string();
    const bool from_a_stream = file == standard_stream;
    // A bare file name has an empty parent path, so the current directory stands in.
    folder_ =
        file.has_parent_path() && !from_a_stream ? file.parent_path() : std::filesystem::path(".");
    copied_ = from_a_stream || pc::Drive::check_name(name) != 0;
    dos_name_ = copied_ ? copy_name : name;
    if (copied_) copy_ = bytes;
}

std::vector<pc::PrivateFile> DosNamedFile::private_files() const {
    if (!copied_) return {};
    return {{dos_name_, copy_}};
}

}  // namespace host
