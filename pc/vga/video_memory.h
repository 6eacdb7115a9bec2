// Video memory: four planes of 64 KB and the CPU's windows onto them.
//
// Offset o of plane p is byte 4 * o + p, so the four planes of one offset form
// one 32-bit cell, as the CRTC fetches them. The A000h window follows Chain 4,
// Map Mask and Read Map with the Graphics Controller in write mode 0 and read
// mode 0 at their mode 13h settings (no rotate, set/reset, logic function or
// bit mask, no latches); the other write and read modes, and host odd/even in
// this window, are not modelled. The B800h window is always odd/even:
// characters in plane 0, attributes in plane 1. Both windows are decoded
// whatever Memory Map Select (GC 06h) says: the bus names the window.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pc::vga {

static_assert(std::endian::native == std::endian::little, "plane p is byte p of a cell");

class VideoMemory {
  public:
    static constexpr std::size_t plane_bytes = 65536;
    static constexpr std::size_t plane_count = 4;

    VideoMemory() : bytes_(plane_bytes * plane_count) {}

    const std::uint8_t* cells() const { return bytes_.data(); }
    std::uint8_t* cells() { return bytes_.data(); }
    std::uint8_t& at(std::size_t plane, std::uint16_t offset) {
        return bytes_[offset * plane_count + plane];
    }
    std::uint8_t at(std::size_t plane, std::uint16_t offset) const {
        return bytes_[offset * plane_count + plane];
    }

    void set_map_mask(std::uint8_t map_mask) {
        map_mask_ = map_mask & 0x0F;
        cell_mask_ = cell_masks[map_mask_];
        single_plane_ = single_planes[map_mask_];
    }
    void set_chain4(bool chain4) { chain4_ = chain4; }
    void set_read_map(std::uint8_t plane) { read_plane_ = plane & 3; }

    // The A000h window.
    std::uint8_t read(std::uint16_t address) const {
        if (chain4_) return bytes_[(address & 0xFFFC) * plane_count + (address & 3)];
        return bytes_[address * plane_count + read_plane_];
    }
    void write(std::uint16_t address, std::uint8_t value) {
        if (chain4_) {
            if (map_mask_ >> (address & 3) & 1)
                bytes_[(address & 0xFFFC) * plane_count + (address & 3)] = value;
            return;
        }
        store_cell(address, value * 0x01010101u);
    }
    // Four bytes at consecutive addresses, the lowest first, as `mov dword` does.
    void write32(std::uint16_t address, std::uint32_t value) {
        if (!chain4_ && single_plane_ >= 0 && address <= plane_bytes - 4) {
            // Unchained into one plane, the common case: one byte per cell.
            std::uint8_t* plane = &bytes_[address * plane_count + single_plane_];
            for (std::size_t i = 0; i < 4; ++i)
                plane[i * plane_count] = static_cast<std::uint8_t>(value >> 8 * i);
            return;
        }
        for (int i = 0; i < 4; ++i)
            write(static_cast<std::uint16_t>(address + i),
                  static_cast<std::uint8_t>(value >> 8 * i));
    }
    void fill(std::uint16_t address, std::uint8_t value, std::uint32_t count);
    void copy_in(std::uint16_t address, const std::uint8_t* source, std::uint32_t count);

    // The B800h window: even addresses in plane 0, odd ones in plane 1.
    std::uint8_t read_text(std::uint16_t address) const { return bytes_[text_byte(address)]; }
    void write_text(std::uint16_t address, std::uint8_t value) {
        bytes_[text_byte(address)] = value;
    }

    void clear() { std::memset(bytes_.data(), 0, bytes_.size()); }

  private:
    // Per Map Mask: the cell bytes it enables, and its one plane (-1: not just one).
    static constexpr std::array<std::uint32_t, 16> cell_masks = [] {
        std::array<std::uint32_t, 16> masks{};
        for (unsigned mask = 0; mask < masks.size(); ++mask)
            for (unsigned plane = 0; plane < plane_count; ++plane)
                if (mask >> plane & 1) masks[mask] |= 0xFFu << (8 * plane);
        return masks;
    }();
    static constexpr std::array<int, 16> single_planes = {-1, 0,  1,  -1, 2,  -1, -1, -1,
                                                          3,  -1, -1, -1, -1, -1, -1, -1};

    static std::size_t text_byte(std::uint16_t address) {
        return (address & 0x7FFE) * plane_count + (address & 1);
    }
    // Unchained: the byte goes to every plane the Map Mask enables.
    void store_cell(std::uint16_t address, std::uint32_t pattern) {
        std::uint8_t* cell = &bytes_[address * plane_count];
        std::uint32_t old;
        std::memcpy(&old, cell, 4);
        const std::uint32_t stored = (old & ~cell_mask_) | (pattern & cell_mask_);
        std::memcpy(cell, &stored, 4);
    }

    std::vector<std::uint8_t> bytes_;
    std::uint32_t cell_mask_ = 0xFFFFFFFF;
    std::uint8_t map_mask_ = 0x0F;
    int single_plane_ = -1;  // the one plane the Map Mask enables, if just one
    std::uint8_t read_plane_ = 0;
    bool chain4_ = false;
};

}  // namespace pc::vga
