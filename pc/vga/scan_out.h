// The picture one refresh displays, built as the CRTC, the attribute
// controller and the DAC would produce it, line by line.
#pragma once

#include <cstdint>

#include "pc/frame.h"
#include "pc/vga/dac.h"
#include "pc/vga/registers.h"
#include "pc/vga/video_memory.h"

namespace pc::vga {

// The picture's size as scan_out makes it: pixels per scan line and
// displayed scan lines.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize picture_size(const Registers& registers);

// Fills the frame's geometry, pixels and palette. `start_address` is the one
// latched for this refresh; `frame_number` sets the cursor and blink phases.
// Graphics modes show 256 colours, four pixels per character clock; the
// 16-colour planar modes, pel panning, byte panning, the count-by-2 and
// count-by-4 clocks and the CGA/Hercules address substitutions are not modelled.
void scan_out(const Registers& registers, const VideoMemory& memory, const Dac& dac,
              std::uint16_t start_address, std::uint64_t frame_number, Frame& frame);

}  // namespace pc::vga
