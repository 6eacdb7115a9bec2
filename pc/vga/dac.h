// The VGA's colour DAC: 256 colours of three 6-bit components, reached
// through a write index (3C8h), a read index (3C7h) and the data port (3C9h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga_ports.h"

namespace pc::vga {

class Dac {
  public:
    static constexpr std::size_t colour_count = 256;

    void set_write_index(std::uint8_t index);
    void set_read_index(std::uint8_t index);
    std::uint8_t write_index() const { return write_index_; }
    // DAC State (3C7h read): 00b after a write index, 11b after a read index.
    std::uint8_t state() const { return reading_ ? ::vga::dac_state_reading : 0x00; }

    // Data port: red, green, blue, then the index moves on and wraps.
    void write_data(std::uint8_t value);
    std::uint8_t read_data();

    // PEL Mask (3C6h): ANDed with every colour index before the lookup.
    void set_pel_mask(std::uint8_t mask) { pel_mask_ = mask; }
    std::uint8_t pel_mask() const { return pel_mask_; }

    // What the BIOS loads: the first count colours, 6-bit red, green, blue each.
    void load(const std::uint8_t* components, std::size_t colour_count_to_load);

    // Red, green, blue of every colour, 6 bits each, as written.
    const std::array<std::uint8_t, colour_count * 3>& components() const { return components_; }

    // The colour an index shows, 8 bits per component, (v * 255 + 31) / 63.
    void expand(std::array<std::uint8_t, colour_count * 3>& palette) const;

  private:
    std::array<std::uint8_t, colour_count * 3> components_{};
    std::array<std::uint8_t, 3> pending_{};
    std::uint8_t write_index_ = 0;
    std::uint8_t read_index_ = 0;
    std::uint8_t write_component_ = 0;
    std::uint8_t read_component_ = 0;
    std::uint8_t pel_mask_ = 0xFF;
    bool reading_ = false;
};

}  // namespace pc::vga
