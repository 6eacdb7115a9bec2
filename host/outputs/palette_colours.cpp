/*
 * Packs each palette entry's three bytes into one opaque word: red 1, green 2, blue 3 become
 * 0xFF010203 for xrgb and 0xFF030201 for rgba_bytes, where red takes the lowest byte.
 */
#include "host/outputs/palette_colours.h"

namespace host {

Colours palette_colours(const pc::Frame& frame, PixelLayout layout) {
    constexpr std::uint32_t opaque = 0xFF000000u;
    // Red and blue change places between the layouts.
    const int red_shift = layout == PixelLayout::xrgb ? 16 : 0;
    const int blue_shift = 16 - red_shift;
    Colours colours;
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = opaque | std::uint32_t{frame.palette[3 * i]} << red_shift |
                     std::uint32_t{frame.palette[3 * i + 1]} << 8 |
                     std::uint32_t{frame.palette[3 * i + 2]} << blue_shift;
    return colours;
}

}  // namespace host
