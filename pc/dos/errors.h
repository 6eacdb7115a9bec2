// DOS error codes, as INT 21h returns them in AX with carry set.
#pragma once

#include <cstdint>

namespace pc::dos_error {

inline constexpr std::uint16_t invalid_function = 1;
inline constexpr std::uint16_t file_not_found = 2;
inline constexpr std::uint16_t path_not_found = 3;
inline constexpr std::uint16_t too_many_open_files = 4;
inline constexpr std::uint16_t access_denied = 5;
inline constexpr std::uint16_t invalid_handle = 6;
inline constexpr std::uint16_t not_enough_memory = 8;
inline constexpr std::uint16_t invalid_block = 9;
inline constexpr std::uint16_t invalid_format = 11;
inline constexpr std::uint16_t invalid_access = 12;

}  // namespace pc::dos_error
