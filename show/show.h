// The show's entry routine and the two primitives that every scene uses.
#pragma once

#include <cstdint>

[[noreturn]] void run_show();

// One call is one frame: returns at the start of the next vertical retrace.
void wait_vertical_retrace();

// Writes the first `count` bytes of a palette to the DAC from colour 0.
void load_palette(const std::uint8_t* palette, std::uint16_t count);
