// The unchained modes that the scenes build on the mode 13h base.
#pragma once

#include <cstdint>

// Chain 4 off through a synchronous reset, and CRTC 00h..07h unprotected.
void unchain_video_memory();

// The tweaked 320x282 mode: 564 of 612 scan lines shown, each row twice, byte
// addressing, the 28 MHz clock, and rows of 2 x `offset_words` bytes.
void set_tweaked_320x282_mode(std::uint8_t offset_words);
