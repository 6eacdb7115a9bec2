/*
 * Runs of stores through the A000h window, leaving memory as one write() per rising address would;
 * unchained fills of all four planes store whole cells directly.
 */
#include "pc/vga/video_memory.h"

#include <algorithm>

namespace pc::vga {

void VideoMemory::fill(std::uint16_t address, std::uint8_t value, std::uint32_t count) {
    // Whole-cell stores would overwrite planes that Chain 4 or a partial Map Mask must leave
    // alone.
    if (chain4_ || cell_mask_ != 0xFFFFFFFF) {
        for (std::uint32_t i = 0; i < count; ++i)
            write(static_cast<std::uint16_t>(address + i), value);
        return;
    }
    // All four planes: whole cells, in runs that stop where the window wraps.
    const std::uint32_t pattern = value * 0x01010101u;
    while (count > 0) {
        // From F000h, a count of 2000h takes 1000h cells, then 1000h more from 0; a run is never
        // 0, so the loop ends.
        const std::uint32_t run =
            std::min<std::uint32_t>(count, static_cast<std::uint32_t>(plane_bytes - address));
        std::uint8_t* first = &bytes_[address * plane_count];
        for (std::uint32_t i = 0; i < run; ++i) std::memcpy(first + i * plane_count, &pattern, 4);
        count -= run;
        address = static_cast<std::uint16_t>(address + run);
    }
}

void VideoMemory::copy_in(std::uint16_t address, const std::uint8_t* source, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i)
        write(static_cast<std::uint16_t>(address + i), source[i]);
}

}  // namespace pc::vga
