/*
 * Reads a module whole into memory, from standard input or a regular file, and throws with a
 * message ready to print when it cannot. Both ways end in read_all, which holds them to the same
 * size limit.
 */
#include "host/modplay/module_bytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/modplay/modplay_options.h"
#include "host/outputs/file_names.h"

namespace host {
namespace {

// Lets the unique_ptr below close the file on every way out, also when read_all throws.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::uint8_t> read_all(std::FILE* in, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    // A short block does not end the loop, only a count of 0 does, and that means either the end
    // or an error; ferror tells them apart afterwards.
    while (const std::size_t got = std::fread(block, 1, sizeof block, in)) {
        // Tested before the insert, so even an endless pipe cannot grow the vector past the limit.
        // Exactly 64 MB still pass.
        if (bytes.size() + got > largest_module_bytes)
            throw std::runtime_error(name + ": too large for a module (over " +
                                     std::to_string(largest_module_bytes >> 20) + " MB)");
        bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(in))
        throw std::runtime_error("cannot read " + name + ": " + std::strerror(errno));
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> read_module_bytes(const std::filesystem::path& file) {
    if (file == standard_stream) return read_all(stdin, "standard input");
    const NameStatus named = name_status(file);
    // Settled before fopen, which can succeed on a directory and would wait on a pipe without a
    // writer.
    if (named.kind != NameStatus::Kind::regular_file)
        throw std::runtime_error("cannot open " + file.string() + ": " +
                                 (named.kind == NameStatus::Kind::refused
                                      ? std::strerror(named.error_number)
                                  : named.kind == NameStatus::Kind::missing ? "no such file"
                                                                            : "not a file"));
    const std::unique_ptr<std::FILE, CloseFile> in(std::fopen(file.c_str(), "rb"));
    // Opening can still fail here, for example for want of permission to read.
    if (!in) throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    return read_all(in.get(), file.string());
}

}  // namespace host
