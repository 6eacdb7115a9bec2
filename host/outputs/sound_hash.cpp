/*
 * Keeps a running hash across calls, so the same samples give the same value however they are cut
 * into batches; the two rates do not enter it.
 */
#include "host/outputs/sound_hash.h"

namespace host {

void SoundHash::samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                        std::int64_t) {
    constexpr std::uint64_t fnv_prime = 0x100000001B3;
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        const auto v = static_cast<std::uint16_t>(left_right[i]);
        for (int b = 0; b < 2; ++b) {
            hash_ ^= static_cast<std::uint8_t>(v >> (8 * b));
            hash_ *= fnv_prime;
        }
    }
    sample_frames_ += frames;
}

}  // namespace host
