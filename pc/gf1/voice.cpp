/*
 * Adds one voice's samples into shared stereo sums while moving its volume ramp and sample
 * position. play() splits the request into runs that advance with one multiplication and single
 * frames that go through step_ramp() and step_position(). plain_frames() decides the split and
 * must agree with both: a run one frame too long would skip a ramp step or pass the loop end. All
 * state is in the voice, so the next call continues where this one stopped.
 */
#include "pc/gf1/voice.h"

#include <algorithm>

#include "pc/gf1/gains.h"

namespace pc::gf1 {
namespace {

struct StereoGain {
    std::int32_t left;
    std::int32_t right;
};

StereoGain gains_of(std::uint16_t level, std::uint8_t pan) {
    // Unity times unity is 2^32, so the products need 64 bits. A volume gain of 32768 at pan 15
    // gives left 0 and right 32768.
    const std::int64_t volume = volume_gain(level);
    return {static_cast<std::int32_t>(volume * pan_gain_left(pan) / unity_gain),
            static_cast<std::int32_t>(volume * pan_gain_right(pan) / unity_gain)};
}

constexpr int fraction_bits = chip::location_fraction_bits;

// A full-scale sample at unity gain comes out at 1/4 of the 16-bit range, so
// that four voices at full volume never clip.
constexpr int output_shift = fraction_bits + 16 - 6;

}  // namespace

void Voice::play(const std::uint8_t* dram, std::int32_t* left_right, std::size_t frames,
                 bool audible) {
    StereoGain gain = gains_of(volume, pan);
    std::size_t i = 0;
    while (i < frames) {
        const bool sounding = playing();
        // A halted voice whose ramp still runs stays in the loop, one frame at a time, because its
        // level goes on changing.
        if (!sounding && !ramping()) return;
        // Frames that step no ramp and reach no loop end go in one run.
        if (const std::size_t run = sounding ? plain_frames(frames - i) : 0; run > 0) {
            if (audible) add_run(dram, left_right + 2 * i, run, gain.left, gain.right);
            const auto moved = static_cast<std::uint32_t>(run * increment());
            position =
                (control & chip::voice_bit::decreasing ? position - moved : position + moved) &
                position_mask;
            if (ramping())
                frames_since_ramp_step = static_cast<std::uint16_t>(frames_since_ramp_step + run);
            i += run;
            continue;
        }
        // The frame sounds at the old level and position; the ramp and the move count from the
        // next frame.
        if (sounding && audible) add_run(dram, left_right + 2 * i, 1, gain.left, gain.right);
        if (ramping()) {
            step_ramp();
            gain = gains_of(volume, pan);
        }
        if (sounding) step_position();
        ++i;
    }
}

// How many of the next `frames` frames (at most) leave the ramp's level
// alone and end short of the loop's end, in the direction of play.
std::size_t Voice::plain_frames(std::size_t frames) const {
    std::size_t plain = frames;
    if (ramping()) {
        // A rate changed in mid-count can leave the count past the new interval: 40 frames counted
        // against 8 give -33, held at 0, and the very next frame steps.
        const int frames_per_step = static_cast<int>(frames_per_ramp_step());
        plain = std::min<std::size_t>(plain, static_cast<std::size_t>(std::max(
                                                 0, frames_per_step - 1 - frames_since_ramp_step)));
    }
    const std::int64_t step = increment();
    const std::int64_t room = control & chip::voice_bit::decreasing
                                  ? std::int64_t{position} - loop_start
                                  : std::int64_t{loop_end} - position;
    if (room <= 0) return 0;
    // The largest n with n * step < room: room 1024 and step 512 give 1, and the second frame,
    // which lands on the end, is left to step_position(). A step of 0 never gets there and must
    // not divide.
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
    for (std::size_t i = 0; i < frames; ++i, at += step) {
        const auto address = static_cast<std::uint32_t>(at >> fraction_bits);
        const std::int32_t fraction = static_cast<std::int32_t>(at & ((1 << fraction_bits) - 1));
        const std::int32_t here = static_cast<std::int8_t>(dram[address]);
        // The neighbour of the last byte of memory is byte 0, which keeps the read inside the
        // array.
        const std::int32_t next =
            static_cast<std::int8_t>(dram[(address + 1) & (chip::dram_bytes - 1)]);
        const std::int64_t sample = here * (1 << fraction_bits) + (next - here) * fraction;
        // The shift is 19, so a byte of 127 at unity gain adds 8128.
        left_right[2 * i] += static_cast<std::int32_t>(sample * left >> output_shift);
        left_right[2 * i + 1] += static_cast<std::int32_t>(sample * right >> output_shift);
    }
}

// Register 06h: bits 5-0 the step, taken every frames_per_ramp_step() frames.
void Voice::step_ramp() {
    if (++frames_since_ramp_step < frames_per_ramp_step()) return;
    frames_since_ramp_step = 0;

    const int step = ramp_rate & chip::ramp_step_mask;
    const int low = ramp_start << chip::volume_level_shift;
    const int high = ramp_end << chip::volume_level_shift;
    const bool down = ramp_control & chip::volume_bit::decreasing;
    int level = down ? volume - step : volume + step;
    // Landing exactly on the bound counts as reaching it. With high at 3840, level 3830 and step
    // 20 overshoot by 10: the ramp stops at 3840, turns back to 3830, or restarts at low + 10.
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

void Voice::step_position() {
    const std::int64_t step = increment();
    const std::int64_t start = loop_start;
    const std::int64_t end = loop_end;
    const bool backward = control & chip::voice_bit::decreasing;
    std::int64_t p = backward ? position - step : position + step;
    // Signed 64-bit values let a backward step go below zero and still compare correctly. Forward
    // from 5000 by 256 in a loop from 0 to 5120, the overshoot is 136: the voice stops at 5120,
    // turns back to 4984, or wraps to 136.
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
