// The first megabyte of the address space, plus the 64 KB that a segment
// near its top can still reach.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace pc {

class ConventionalMemory {
  public:
    // The highest address a far pointer can form is FFFF:FFFF, linear 10FFEFh, which lies below
    // this size of 110000h.
    static constexpr std::uint32_t bytes = (1u << 20) + 0x10000;

    ConventionalMemory() : bytes_(bytes) {}

    // Addresses past 1 MB do not wrap to 0. The vector is not resized after construction, so the
    // pointer stays good for the object's life.
    std::uint8_t* segment(std::uint16_t segment) {
        return bytes_.data() + std::uint32_t{segment} * 16;
    }
    const std::uint8_t* data() const { return bytes_.data(); }

    std::uint16_t read16(std::uint32_t linear) const {
        // Assembled byte by byte, low byte first, so odd addresses work and the host's byte order
        // does not matter.
        return static_cast<std::uint16_t>(bytes_[linear] | bytes_[linear + 1] << 8);
    }
    void write16(std::uint32_t linear, std::uint16_t value) {
        bytes_[linear] = static_cast<std::uint8_t>(value);
        bytes_[linear + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    std::uint32_t read32(std::uint32_t linear) const {
        return read16(linear) | std::uint32_t{read16(linear + 2)} << 16;
    }
    void write32(std::uint32_t linear, std::uint32_t value) {
        write16(linear, static_cast<std::uint16_t>(value));
        write16(linear + 2, static_cast<std::uint16_t>(value >> 16));
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace pc
