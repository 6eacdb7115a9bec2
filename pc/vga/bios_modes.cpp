#include "pc/vga/bios_modes.h"

namespace pc::vga {

const Registers mode_13h_registers = {
    .misc_output = 0x63,
    .sequencer = {0x03, 0x01, 0x0F, 0x00, 0x0E},
    .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    .graphics = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
    .attribute = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                  0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00},
};

const Registers mode_03h_registers = {
    .misc_output = 0x67,
    .sequencer = {0x03, 0x00, 0x03, 0x00, 0x02},
    .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
             0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    .graphics = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    .attribute = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
                  0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00},
};

std::array<std::uint8_t, 256 * 3> default_256_colour_palette() {
    std::array<std::uint8_t, 256 * 3> palette{};
    std::size_t at = 0;
    auto put = [&](int red, int green, int blue) {
        palette[at++] = static_cast<std::uint8_t>(red);
        palette[at++] = static_cast<std::uint8_t>(green);
        palette[at++] = static_cast<std::uint8_t>(blue);
    };
    // The CGA colours: bits 0-2 blue, green, red at two thirds, bit 3 adds a
    // third to all three; colour 6 is brown, not dark yellow.
    for (int colour = 0; colour < 16; ++colour) {
        const int bright = colour & 8 ? 0x15 : 0;
        const int green = colour == 6 ? 0x15 : (colour & 2 ? 0x2A : 0) + bright;
        put((colour & 4 ? 0x2A : 0) + bright, green, (colour & 1 ? 0x2A : 0) + bright);
    }
    constexpr int greys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                               0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
    for (int grey : greys) put(grey, grey, grey);
    // Each circle runs blue, magenta, red, yellow, green, cyan and back, over
    // five levels from the circle's lowest to its highest component.
    constexpr int levels[9][5] = {
        {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F},
        {0x2D, 0x31, 0x36, 0x3A, 0x3F}, {0x00, 0x07, 0x0E, 0x15, 0x1C},
        {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
        {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10},
        {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
    };
    for (const auto& level : levels) {
        const int low = level[0], high = level[4];
        for (int k = 0; k < 4; ++k) put(level[k], low, high);  // blue to magenta
        for (int k = 4; k > 0; --k) put(high, low, level[k]);  // magenta to red
        for (int k = 0; k < 4; ++k) put(high, level[k], low);  // red to yellow
        for (int k = 4; k > 0; --k) put(level[k], high, low);  // yellow to green
        for (int k = 0; k < 4; ++k) put(low, high, level[k]);  // green to cyan
        for (int k = 4; k > 0; --k) put(low, level[k], high);  // cyan to blue
    }
    return palette;  // the last 8 colours stay black
}

std::array<std::uint8_t, 64 * 3> text_mode_palette() {
    std::array<std::uint8_t, 64 * 3> palette{};
    for (std::size_t colour = 0; colour < 64; ++colour) {
        const auto level = [&](int two_thirds_bit, int one_third_bit) {
            return static_cast<std::uint8_t>((colour >> two_thirds_bit & 1) * 0x2A +
                                             (colour >> one_third_bit & 1) * 0x15);
        };
        palette[colour * 3] = level(2, 5);
        palette[colour * 3 + 1] = level(1, 4);
        palette[colour * 3 + 2] = level(0, 3);
    }
    return palette;
}

}  // namespace pc::vga
