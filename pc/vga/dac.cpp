/*
 * Holds the 256 colours as 6-bit components and steps through them with separate write and read
 * positions, each a colour index and a component count. Port writes and the bulk load both mask to
 * 6 bits, so expand can use a component directly as an index into its 64-entry table.
 */
#include "pc/vga/dac.h"

#include <algorithm>

namespace pc::vga {

void Dac::set_write_index(std::uint8_t index) {
    write_index_ = index;
    // A colour left unfinished is dropped: its pending bytes are overwritten.
    write_component_ = 0;
    reading_ = false;
}

void Dac::set_read_index(std::uint8_t index) {
    read_index_ = index;
    read_component_ = 0;
    reading_ = true;
}

// The three components of a colour are held until the third arrives, so a
// colour never shows half written.
void Dac::write_data(std::uint8_t value) {
    pending_[write_component_] = value & 0x3F;
    if (++write_component_ < 3) return;
    std::copy(pending_.begin(), pending_.end(), components_.begin() + write_index_ * 3);
    write_component_ = 0;
    // A byte index, so colour 255 is followed by 0.
    ++write_index_;
}

std::uint8_t Dac::read_data() {
    const std::uint8_t value = components_[read_index_ * 3 + read_component_];
    if (++read_component_ == 3) {
        read_component_ = 0;
        ++read_index_;
    }
    return value;
}

void Dac::load(const std::uint8_t* components, std::size_t colour_count_to_load) {
    std::transform(components, components + colour_count_to_load * 3, components_.begin(),
                   [](std::uint8_t v) { return static_cast<std::uint8_t>(v & 0x3F); });
}

void Dac::expand(std::array<std::uint8_t, colour_count * 3>& palette) const {
    static constexpr std::array<std::uint8_t, 64> eight_bits = [] {
        std::array<std::uint8_t, 64> table{};
        // Rounded: 32 gives (8160 + 31) / 63 = 130, and 63 gives 255.
        for (unsigned v = 0; v < table.size(); ++v)
            table[v] = static_cast<std::uint8_t>((v * 255 + 31) / 63);
        return table;
    }();
    for (std::size_t colour = 0; colour < colour_count; ++colour) {
        const std::size_t shown = (colour & pel_mask_) * 3;
        for (std::size_t c = 0; c < 3; ++c)
            palette[colour * 3 + c] = eight_bits[components_[shown + c]];
    }
}

}  // namespace pc::vga
