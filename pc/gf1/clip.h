// Wide sums onto 16 bits, clipped at the rails: the DAC's input and the line
// out's level.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::gf1 {

void clip_to_16_bits(const std::int32_t* wide, std::int16_t* narrow, std::size_t count);

}  // namespace pc::gf1
