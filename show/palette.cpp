#include "platform/vga_registers.h"
#include "show/show.h"

// The DAC moves to the next colour after every third byte.
void load_palette(const std::uint8_t* palette, std::uint16_t count) {
    platform::set_dac_write_index(0);
    for (std::uint16_t i = 0; i < count; ++i) platform::write_dac_data(palette[i]);
}
