// The C++ header that the build makes from an asset: one constant array in
// namespace `asset`, for a block's stored values to copy from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace packer {

void write_byte_header(const std::filesystem::path& output, const std::string& name,
                       const std::string& made_from, const std::vector<std::uint8_t>& bytes);
void write_word_header(const std::filesystem::path& output, const std::string& name,
                       const std::string& made_from, const std::vector<std::uint16_t>& words);

}  // namespace packer
