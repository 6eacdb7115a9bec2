#include "host/outputs/frame_hash.h"

#include <cstdio>

namespace host {
namespace {

constexpr std::uint64_t fnv_offset_basis = 0xCBF29CE484222325;
constexpr std::uint64_t fnv_prime = 0x100000001B3;

// FNV-1a taken eight bytes (a little-endian word) at a step, with the high
// half folded back after each multiply so that every bit reaches every bit;
// the last bytes go one at a time.
std::uint64_t mix(std::uint64_t hash, const std::uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = word << 8 | bytes[i + static_cast<std::size_t>(b)];
        hash = (hash ^ word) * fnv_prime;
        hash ^= hash >> 32;
    }
    for (; i < count; ++i) hash = (hash ^ bytes[i]) * fnv_prime;
    return hash;
}

std::uint64_t mix32(std::uint64_t hash, std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return mix(hash, bytes, sizeof bytes);
}

}  // namespace

std::uint64_t frame_hash(const pc::Frame& frame) {
    std::uint64_t hash = fnv_offset_basis;
    hash = mix32(hash, static_cast<std::uint32_t>(frame.width));
    hash = mix32(hash, static_cast<std::uint32_t>(frame.height));
    hash = mix(hash, frame.pixels.data(), frame.pixels.size());
    return mix(hash, frame.palette.data(), frame.palette.size());
}

std::string hash_digits(std::uint64_t hash) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

void FrameHashSink::frame(const pc::Frame& frame) {
    fingerprints_.push_back(
        {frame.number, frame.time, frame.width, frame.height, frame_hash(frame)});
}

}  // namespace host
