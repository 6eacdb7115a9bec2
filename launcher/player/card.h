// Sample memory on the card.
#pragma once

#include <cstdint>

// Writes `count` bytes to card memory at `address` one at a time through the
// DRAM port, then the last byte once more just past them.
void upload_sample(const std::uint8_t* bytes, std::uint16_t count, std::uint32_t address);
