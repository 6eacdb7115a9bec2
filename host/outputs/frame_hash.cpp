#include "host/outputs/frame_hash.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

constexpr std::uint64_t fnv_offset_basis = 0xCBF29CE484222325;
constexpr std::uint64_t fnv_prime = 0x100000001B3;

// FNV-1a taken eight bytes (a little-endian word) at a step, with the high
// half folded back after each multiply so that every bit reaches every bit.
std::uint64_t step(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * fnv_prime;
    return hash ^ hash >> 32;
}

static_assert(std::endian::native == std::endian::little, "a word is its bytes, lowest first");

std::uint64_t word_at(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The words are dealt to sixteen chains of steps in turn, which the CPU runs
// side by side; then each chain's end goes into the hash in order. Every step
// is one to one, so a change of any one word still changes the hash. The
// words after the last whole round go in one at a time, the last bytes too.
std::uint64_t mix(std::uint64_t hash, const std::uint8_t* bytes, std::size_t count) {
    constexpr std::size_t lane_count = 16;
    std::array<std::uint64_t, lane_count> lanes;
    for (std::size_t lane = 0; lane < lane_count; ++lane) lanes[lane] = step(hash, lane);
    std::size_t i = 0;
    for (; i + 8 * lane_count <= count; i += 8 * lane_count)
        for (std::size_t lane = 0; lane < lane_count; ++lane)
            lanes[lane] = step(lanes[lane], word_at(bytes + i + 8 * lane));
    for (const std::uint64_t lane : lanes) hash = step(hash, lane);
    for (; i + 8 <= count; i += 8) hash = step(hash, word_at(bytes + i));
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
