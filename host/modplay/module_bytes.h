// Reads a module file whole, or standard input for the name "-".
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace host {

// A module bigger than this is no module the player can hold.
inline constexpr std::size_t largest_module_bytes = 64u << 20;

// Throws std::runtime_error when the file cannot be read or is too large.
std::vector<std::uint8_t> read_module_bytes(const std::filesystem::path& file);

}  // namespace host
