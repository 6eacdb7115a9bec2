// What stops the packer: a message that names the file at fault.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace packer {

struct PackError : std::runtime_error {
    PackError(const std::filesystem::path& file, const std::string& message)
        : std::runtime_error(file.string() + ": " + message) {}
};

}  // namespace packer
