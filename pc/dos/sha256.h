// SHA-256 (FIPS 180-4), for recognising a program file by its contents.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace pc {

using Sha256 = std::array<std::uint8_t, 32>;

Sha256 sha256(std::span<const std::uint8_t> bytes);
// Lower-case hexadecimal, as sha256sum prints it.
std::string hex(const Sha256& digest);

}  // namespace pc
