/*
 * Mixes one wavetable voice into running stereo sums and moves its position and volume ramp on.
 * play_on splits a request into runs in which neither the ramp steps nor the loop's bound is
 * reached, mixed in bulk by add_run, and single frames that go through step_ramp and
 * step_position. plain_frames sets the length of such a run, so it has to agree with both step
 * methods about when something happens. add_run uses AVX2 where the processor has it and a scalar
 * loop elsewhere, and both must give the same integers. The sums are only added to, not cleared
 * here.
 */
#include "pc/gf1/voice.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "pc/gf1/gains.h"

namespace pc::gf1 {
namespace {

struct StereoGain {
    std::int32_t left;
    std::int32_t right;
};

// Both gains carry the unity_gain scale, so one division brings their product back to it: half
// volume with half pan gives a quarter of unity_gain. Multiplying in 64 bits leaves the product
// room before the division.
StereoGain gains_of(std::uint16_t level, std::uint8_t pan) {
    const std::int64_t volume = volume_gain(level);
    return {static_cast<std::int32_t>(volume * pan_gain_left(pan) / unity_gain),
            static_cast<std::int32_t>(volume * pan_gain_right(pan) / unity_gain)};
}

constexpr int fraction_bits = chip::location_fraction_bits;

// A full-scale sample at unity gain comes out at 1/4 of the 16-bit range, so
// that four voices at full volume never clip.
constexpr int output_shift = fraction_bits + 16 - 6;

#if defined(__x86_64__)
// sample * gain >> output_shift in 32-bit lanes, the gain in two parts,
// its top 9 bits and its low 8: the same integer.
__attribute__((target("avx2"), always_inline)) inline __m256i scaled(__m256i sample, __m256i high,
                                                                     __m256i low) {
    // Flooring in two shifts gives the same integer as one shift of the full product, which may
    // not fit a 32-bit lane. Gain 300 splits into 1 and 44: sample 1000 gives 1000 + (44000 >> 8 =
    // 171) = 1171, and 300000 >> 8 is 1171 too.
    const __m256i part = _mm256_srai_epi32(_mm256_mullo_epi32(sample, low), 8);
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(sample, high), part),
                             output_shift - 8);
}

// Voice::add_run's frames, eight at a time, the last few under a mask. A
// lane's position fits 32 bits.
__attribute__((target("avx2"))) void add_eights(const std::uint8_t* dram, std::int32_t* left_right,
                                                std::size_t frames, std::int64_t at,
                                                std::int64_t step, std::int32_t left,
                                                std::int32_t right) {
    // increment() is at most 32767, a 16-bit register shifted right once, so the step and eight
    // steps (262136) both fit a lane.
    const auto s = static_cast<std::int32_t>(step);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane n starts at `at` + n * step: a step of 300 from 0 gives 0, 300, 600 and so on up to
    // 2100.
    __m256i positions = _mm256_add_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(at)),
                                         _mm256_mullo_epi32(_mm256_set1_epi32(s), lanes));
    const __m256i eight_steps = _mm256_set1_epi32(8 * s);
    const __m256i fraction_mask = _mm256_set1_epi32((1 << fraction_bits) - 1);
    const __m256i left_high = _mm256_set1_epi32(left >> 8);
    const __m256i left_low = _mm256_set1_epi32(left & 255);
    const __m256i right_high = _mm256_set1_epi32(right >> 8);
    const __m256i right_low = _mm256_set1_epi32(right & 255);
    // Up to two bytes a frame, eight frames' bytes lie in 16 from the lowest.
    const bool near = step >= -2 * (1 << fraction_bits) && step <= 2 * (1 << fraction_bits);
    // Packs the low byte of each lane into the first four bytes of its 128-bit half, since this
    // shuffle cannot cross halves; an index of -1 yields zero.
    const __m256i low_bytes =
        _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    // The sums of the `used` frames from `at` (0-3 and 4-7) to add,
    // interleaved left and right; only the frames in `in_use` read memory.
    const auto eight = [&](std::size_t used, __m256i in_use, __m256i & first, __m256i & last)
        __attribute__((target("avx2"), always_inline)) {
        __m256i here, next;  // each lane's byte and the next
        if (near) {
            // The lowest address is the first frame's going forward and the last used frame's
            // going backward. Counting only `used` frames keeps the window from starting below the
            // run, and so below the bottom of memory.
            const std::int64_t lowest =
                (step < 0 ? at + static_cast<std::int64_t>(used - 1) * step : at) >> fraction_bits;
            const __m256i offsets =
                _mm256_sub_epi32(_mm256_srli_epi32(positions, fraction_bits),
                                 _mm256_set1_epi32(static_cast<std::int32_t>(lowest)));
            const __m256i picks = _mm256_shuffle_epi8(offsets, low_bytes);
            const __m128i here_at = _mm_unpacklo_epi32(_mm256_castsi256_si128(picks),
                                                       _mm256_extracti128_si256(picks, 1));
            // Sixteen bytes are loaded however few frames are used, so memory must be readable
            // that far from the lowest address.
            const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dram + lowest));
            // One shuffle fetches both neighbours: its first eight indices pick each lane's own
            // byte, the other eight the byte after it.
            const __m128i bytes = _mm_shuffle_epi8(
                window, _mm_unpacklo_epi64(here_at, _mm_add_epi8(here_at, _mm_set1_epi8(1))));
            here = _mm256_cvtepi8_epi32(bytes);
            next = _mm256_cvtepi8_epi32(_mm_unpackhi_epi64(bytes, bytes));
        } else {
            // At the bottom of a 32-bit word from the byte on.
            const __m256i words = _mm256_mask_i32gather_epi32(
                _mm256_setzero_si256(), reinterpret_cast<const int*>(dram),
                _mm256_srli_epi32(positions, fraction_bits), in_use, 1);
            // Moving the wanted byte to the top of the lane and back with an arithmetic shift
            // extends its sign.
            here = _mm256_srai_epi32(_mm256_slli_epi32(words, 24), 24);
            next = _mm256_srai_epi32(_mm256_slli_epi32(words, 16), 24);
        }
        const __m256i fraction = _mm256_and_si256(positions, fraction_mask);
        const __m256i sample =
            _mm256_add_epi32(_mm256_slli_epi32(here, fraction_bits),
                             _mm256_mullo_epi32(_mm256_sub_epi32(next, here), fraction));
        const __m256i l = scaled(sample, left_high, left_low);
        const __m256i r = scaled(sample, right_high, right_low);
        const __m256i low_pairs = _mm256_unpacklo_epi32(l, r);   // frames 0, 1, 4, 5
        const __m256i high_pairs = _mm256_unpackhi_epi32(l, r);  // frames 2, 3, 6, 7
        // The unpacks stay inside each 128-bit half, so the permutes are needed to put the frames
        // back in playing order.
        first = _mm256_permute2x128_si256(low_pairs, high_pairs, 0x20);
        last = _mm256_permute2x128_si256(low_pairs, high_pairs, 0x31);
    };
    std::size_t done = 0;
    for (; done + 8 <= frames; done += 8, left_right += 16) {
        __m256i first, last;
        eight(8, _mm256_set1_epi32(-1), first, last);
        auto* const sums = reinterpret_cast<__m256i*>(left_right);
        _mm256_storeu_si256(sums, _mm256_add_epi32(_mm256_loadu_si256(sums), first));
        _mm256_storeu_si256(sums + 1, _mm256_add_epi32(_mm256_loadu_si256(sums + 1), last));
        positions = _mm256_add_epi32(positions, eight_steps);
        // `at` has to keep step with `positions`: the near path works out its window from the one
        // and its offsets from the other.
        at += 8 * step;
    }
    if (done == frames) return;
    // One to seven frames remain. With three left, lanes 0 to 2 are on, first_mask covers the six
    // sums of those frames and last_mask is empty.
    const __m256i left_over = _mm256_set1_epi32(static_cast<std::int32_t>(frames - done));
    __m256i first, last;
    eight(frames - done, _mm256_cmpgt_epi32(left_over, lanes), first, last);
    // Each frame's two sums under its own lane of the mask.
    const __m256i first_mask =
        _mm256_cmpgt_epi32(left_over, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
    const __m256i last_mask =
        _mm256_cmpgt_epi32(left_over, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7));
    auto* const sums = reinterpret_cast<int*>(left_right);
    // Masked loads and stores leave the sums past the run alone, so the buffer may end with the
    // last frame.
    _mm256_maskstore_epi32(sums, first_mask,
                           _mm256_add_epi32(_mm256_maskload_epi32(sums, first_mask), first));
    _mm256_maskstore_epi32(sums + 8, last_mask,
                           _mm256_add_epi32(_mm256_maskload_epi32(sums + 8, last_mask), last));
}
#endif

}  // namespace

// An inaudible voice goes through the same steps without adding sound, so its position and ramp
// are where they would have been once it is heard again.
void Voice::play_on(const std::uint8_t* dram, std::int32_t* left_right, std::size_t frames,
                    bool audible) {
    // Nothing in the loop starts a halted voice, so one that is halted here needs no gain later
    // on.
    StereoGain gain = audible && playing() ? gains_of(volume, pan) : StereoGain{};
    std::size_t i = 0;
    while (i < frames) {
        const bool sounding = playing();
        // A halted voice can still have a running ramp, so there is nothing left to do only when
        // both have ended.
        if (!sounding && !ramping()) return;
        // Frames that step no ramp and reach no loop end go in one run.
        if (const std::size_t run = plain_frames(frames - i, sounding); run > 0) {
            if (sounding) {
                if (audible) add_run(dram, left_right + 2 * i, run, gain.left, gain.right);
                const auto moved = static_cast<std::uint32_t>(run * increment());
                position =
                    (control & chip::voice_bit::decreasing ? position - moved : position + moved) &
                    position_mask;
            }
            // plain_frames leaves the count at least one short of a ramp step, so adding the whole
            // run cannot skip one.
            if (ramping())
                frames_since_ramp_step = static_cast<std::uint16_t>(frames_since_ramp_step + run);
            i += run;
            continue;
        }
        // The frame sounds at the position and level it starts with; the steps below take effect
        // from the next frame.
        if (sounding && audible) add_run(dram, left_right + 2 * i, 1, gain.left, gain.right);
        if (ramping()) {
            step_ramp();
            if (sounding && audible) gain = gains_of(volume, pan);
        }
        if (sounding) step_position();
        ++i;
    }
}

// How many of the next `frames` frames (at most) leave the ramp's level
// alone and, while `sounding`, end short of the loop's end, in the direction
// of play.
std::size_t Voice::plain_frames(std::size_t frames, bool sounding) const {
    std::size_t plain = frames;
    if (ramping()) {
        const int frames_per_step = static_cast<int>(frames_per_ramp_step());
        // With a step every 8 frames and a count of 0, seven frames are plain and the eighth goes
        // through step_ramp. The count may already exceed the period if the rate has been changed,
        // hence the floor of 0.
        plain = std::min<std::size_t>(plain, static_cast<std::size_t>(std::max(
                                                 0, frames_per_step - 1 - frames_since_ramp_step)));
    }
    if (!sounding) return plain;
    const std::int64_t step = increment();
    const std::int64_t room = control & chip::voice_bit::decreasing
                                  ? std::int64_t{position} - loop_start
                                  : std::int64_t{loop_end} - position;
    // Already at or past the bound: the frame goes singly, so that step_position can stop, turn or
    // wrap the voice.
    if (room <= 0) return 0;
    // Landing exactly on the bound counts as reaching it, hence the - 1. Room 1024 with step 512
    // allows 1023 / 512 = 1 plain frame; the second would land on the bound. A step of 0 never
    // gets there and sets no limit.
    if (step > 0) plain = std::min<std::size_t>(plain, static_cast<std::size_t>((room - 1) / step));
    return plain;
}

// The bytes at the positions of `frames` frames from here, each
// interpolated toward the next byte by the fraction (a sample scaled by
// 2^9), scaled by the gains and added into the sums.
void Voice::add_run(const std::uint8_t* dram, std::int32_t* left_right, std::size_t frames,
                    std::int32_t left, std::int32_t right) const {
    const std::int64_t step = control & chip::voice_bit::decreasing ? -std::int64_t{increment()}
                                                                    : std::int64_t{increment()};
    std::int64_t at = position;
#if defined(__x86_64__)
    // The processor is asked once, on the first call, and the answer kept.
    static const bool has_avx2 = __builtin_cpu_supports("avx2");
    if (has_avx2) {
        add_eights(dram, left_right, frames, at, step, left, right);
        return;
    }
#endif
    const std::int64_t left_gain = left, right_gain = right;
    for (std::int32_t* const end = left_right + 2 * frames; left_right != end;
         left_right += 2, at += step) {
        const std::uint8_t* const byte = dram + (at >> fraction_bits);
        const std::int32_t fraction = static_cast<std::int32_t>(at & ((1 << fraction_bits) - 1));
        const std::int32_t here = static_cast<std::int8_t>(byte[0]);
        const std::int32_t next = static_cast<std::int8_t>(byte[1]);  // the last's is the first's
        // Bytes 10 and 20 with fraction 256 give 5120 + 10 * 256 = 7680, which is 15 * 512,
        // halfway between them.
        const std::int64_t sample = here * (1 << fraction_bits) + (next - here) * fraction;
        left_right[0] += static_cast<std::int32_t>(sample * left_gain >> output_shift);
        left_right[1] += static_cast<std::int32_t>(sample * right_gain >> output_shift);
    }
}

// Register 06h: bits 5-0 the step, taken every frames_per_ramp_step() frames.
void Voice::step_ramp() {
    if (++frames_since_ramp_step < frames_per_ramp_step()) return;
    frames_since_ramp_step = 0;

    // The direction is read once, before the bidirectional case flips it, so the overshoot is
    // mirrored at the end just reached. Rising by 5 from 98 toward 100 gives 103, an overshoot of
    // 3: without a loop the level rests at 100, bidirectional it becomes 97 and falls from there,
    // otherwise it restarts at low + 3.
    const int step = ramp_rate & chip::ramp_step_mask;
    const int low = ramp_start << chip::volume_level_shift;
    const int high = ramp_end << chip::volume_level_shift;
    const bool down = ramp_control & chip::volume_bit::decreasing;
    int level = down ? volume - step : volume + step;
    const int overshoot = down ? low - level : level - high;
    if (overshoot >= 0) {
        if (!(ramp_control & chip::volume_bit::loop_enable)) {
            level = down ? low : high;
            ramp_control |= chip::volume_bit::stopped;
        } else if (ramp_control & chip::volume_bit::bidirectional) {
            ramp_control ^= chip::volume_bit::decreasing;
            level = down ? low + overshoot : high - overshoot;
        } else {
            level = down ? high - overshoot : low + overshoot;
        }
    }
    volume = static_cast<std::uint16_t>(level & 0xFFF);
}

// Moves one frame on and handles the loop's bounds, carrying the overshoot over so that the loop
// keeps its pitch. From 900 with step 150 and end 1000 the overshoot is 50: the voice stops at
// 1000, turns back at 950, or goes on from start + 50.
void Voice::step_position() {
    const std::int64_t step = increment();
    const std::int64_t start = loop_start;
    const std::int64_t end = loop_end;
    const bool backward = control & chip::voice_bit::decreasing;
    // Signed 64-bit arithmetic lets a backward step go below zero and still give a correct
    // overshoot.
    std::int64_t p = backward ? position - step : position + step;
    const std::int64_t overshoot = backward ? start - p : p - end;
    if (overshoot >= 0) {
        if (!(control & chip::voice_bit::loop_enable)) {
            p = backward ? start : end;
            control |= chip::voice_bit::stopped;
        } else if (control & chip::voice_bit::bidirectional) {
            control ^= chip::voice_bit::decreasing;
            p = backward ? start + overshoot : end - overshoot;
        } else {
            p = backward ? end - overshoot : start + overshoot;
        }
    }
    position = static_cast<std::uint32_t>(p) & position_mask;
}

}  // namespace pc::gf1
