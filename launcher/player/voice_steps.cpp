// The card programming after a tick: voices about to restart fade down on
// the 4th interrupt; on the 5th every voice gets its position, volume ramp
// and frequency, and the new notes start together.
#include "launcher/player/voice_steps.h"

#include <algorithm>

#include "launcher/player/effects.h"
#include "launcher/player/player.h"
#include "launcher/player/player_data.h"
#include "launcher/player/tables.h"
#include "launcher/player/tracker_tables.h"
#include "platform/gf1_ports.h"
#include "platform/gf1_registers.h"

using namespace platform;

namespace {

namespace reg = gf1::reg;

constexpr std::uint8_t voice_stop = gf1::voice_bit::halt;
constexpr std::uint8_t ramp_stop = gf1::volume_bit::halt;
constexpr std::uint8_t ramp_up = 0x00;
constexpr std::uint8_t ramp_down = gf1::volume_bit::decreasing;

std::uint16_t card_level(std::uint16_t volume) {
    const int scaled = (volume * player.master_volume + 32) >> 6;
    return player.rules == rules_tracker ? tracker_volume_table[scaled] : volume_table[scaled];
}

// The ramp start and end registers take eight bits, so a ramp knows only the upper byte of a
// level.
std::uint8_t high_byte(std::uint16_t level) {
    return static_cast<std::uint8_t>(level >> 8);
}

bool sample_changed(const ChannelRecord& channel) {
    return channel.sample_number != channel.previous_sample_number;
}

void select_voice(int c) {
    gf1_select_voice(gus_base, static_cast<std::uint8_t>(c));
}

void set_play_position(const ChannelRecord& channel) {
    gf1_write_address(gus_base, reg::current_location_high,
                      channel.sample_start + channel.start_offset);
    gf1_wait(gus_base);
}

void set_end_and_loop(const ChannelRecord& channel) {
    gf1_write_address(gus_base, reg::end_location_high, channel.sample_start + channel.sample_end);
    gf1_write_address(gus_base, reg::starting_location_high,
                      channel.sample_start + channel.loop_start);
}

// Expects the voice to be selected already. It stops the voice before moving its position and
// leaves it stopped; the second loop of voice_update_step starts it.
void restart_voice(const ChannelRecord& channel) {
    gf1_write8(gus_base, reg::voice_control, voice_stop);
    gf1_wait(gus_base);
    set_play_position(channel);
    if (sample_changed(channel)) {
        set_end_and_loop(channel);
        gf1_write8(gus_base, reg::voice_control, voice_stop);
    }
}

// The new sample takes over at the position the old one had reached. With no
// earlier sample there is nothing playing to take over from, and an empty
// sample has nothing to play: the voice is only set up, and stays stopped.
void swap_voice_sample(ChannelRecord& channel) {
    const bool takes_over = channel.previous_sample_number != 0 && channel.sample_end != 0;
    if (takes_over) {
        // Both addresses are cut to 16 bits, and the subtraction wraps with them: an old start of
        // 1FFF0h and a position of 20010h give 0010h - FFF0h = 0020h, the true distance.
        const auto playing = static_cast<std::uint16_t>(
            gf1_read_address(gus_base, reg::read | reg::current_location_high));
        const auto old_start =
            static_cast<std::uint16_t>(player.sample_address[channel.previous_sample_number - 1]);
        auto reached = static_cast<std::uint16_t>(playing - old_start);
        // A shorter new sample takes over at its last byte. sample_end is not zero here, so the
        // subtraction cannot wrap to FFFFh.
        if (reached >= channel.sample_end)
            reached = static_cast<std::uint16_t>(channel.sample_end - 1);
        // An offset already set for this tick wins over the reached position. The result goes into
        // the record because set_play_position reads it there.
        if (channel.start_offset == 0) channel.start_offset = reached;
    }
    set_play_position(channel);
    set_end_and_loop(channel);
    gf1_write8(gus_base, reg::voice_control,
               takes_over ? static_cast<std::uint8_t>(channel.voice_mode) : voice_stop);
    gf1_wait(gus_base);
}

void move_voice(ChannelRecord& channel) {
    switch (channel.trigger) {
        case start_note:
            restart_voice(channel);
            break;
        case swap_sample:
            if (sample_changed(channel)) swap_voice_sample(channel);
            break;
        default:
            // Without a trigger, an offset moves the voice within its current sample; zero means
            // that the voice plays on undisturbed.
            if (channel.start_offset != 0) set_play_position(channel);
            break;
    }
}

void ramp_volume(const ChannelRecord& channel) {
    const std::uint16_t old_level = card_level(channel.previous_volume);
    const std::uint16_t new_level = card_level(heard_volume(channel));
    gf1_write8(gus_base, reg::volume_control, ramp_stop);
    if (high_byte(old_level) == high_byte(new_level)) {
        gf1_write16(gus_base, reg::current_volume, new_level);
        return;
    }
    const bool rising = old_level < new_level;
    gf1_write8(gus_base, reg::volume_ramp_start, high_byte(rising ? old_level : new_level));
    gf1_write8(gus_base, reg::volume_ramp_end, high_byte(rising ? new_level : old_level));
    gf1_write8(gus_base, reg::volume_control, rising ? ramp_up : ramp_down);
}

// Must follow the branches of move_voice that write a play position: a jump missing here would
// happen at full volume and click.
bool about_to_move(const ChannelRecord& channel) {
    return channel.trigger == start_note ||
           (channel.trigger == swap_sample && sample_changed(channel)) ||
           (channel.trigger == trigger_none && channel.start_offset != 0);
}

// The card steps in 1/512 byte a frame, which is 6 cents at C-2 and 25 at
// C-0. Under the tracker's rules a voice's Frequency Control takes, from one
// interrupt to the next, the step below or above the exact one, as often as
// makes the steps add up to the exact one's (the fraction carries over);
// the card hears of a change only.
std::uint16_t next_frequency(ChannelRecord& channel) {
    const std::uint32_t carried = channel.step_error + (channel.card_step & 0xFFFF);
    channel.step_error = static_cast<std::uint16_t>(carried);
    const std::uint32_t step = (channel.card_step >> 16) + (carried >> 16);
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(step, 0x7FFF) << 1);
}

void send_frequency(ChannelRecord& channel) {
    std::uint16_t frequency = channel.frequency;
    if (player.rules == rules_tracker) {
        channel.card_step = channel.step;
        frequency = next_frequency(channel);
        channel.sent_frequency = frequency;
    }
    gf1_write16(gus_base, reg::frequency_control, frequency);
}

}  // namespace

void dither_pitch_step() {
    for (int c = 0; c < player.channel_count; ++c) {
        ChannelRecord& channel = player.channel_records[c];
        if ((channel.card_step & 0xFFFF) == 0) continue;
        const std::uint16_t frequency = next_frequency(channel);
        if (frequency == channel.sent_frequency) continue;
        channel.sent_frequency = frequency;
        select_voice(c);
        gf1_write16(gus_base, reg::frequency_control, frequency);
    }
}

void ramp_down_step() {
    for (int c = 0; c < player.channel_count; ++c) {
        ChannelRecord& channel = player.channel_records[c];
        select_voice(c);
        if (!about_to_move(channel)) continue;
        // The old level is read before previous_volume is cleared. The zero makes ramp_volume, on
        // the next interrupt, start its ramp from silence, where this fade ends.
        const std::uint16_t level = card_level(channel.previous_volume);
        channel.previous_volume = 0;
        gf1_write8(gus_base, reg::volume_control, ramp_stop);
        gf1_write8(gus_base, reg::volume_ramp_start, high_byte(volume_table[0]));
        gf1_write8(gus_base, reg::volume_ramp_end, high_byte(level));
        gf1_write8(gus_base, reg::volume_control, ramp_down);
    }
}

void voice_update_step() {
    for (int c = 0; c < player.channel_count; ++c) {
        ChannelRecord& channel = player.channel_records[c];
        select_voice(c);
        move_voice(channel);
        ramp_volume(channel);
        send_frequency(channel);
    }
    for (int c = 0; c < player.channel_count; ++c) {
        ChannelRecord& channel = player.channel_records[c];
        if (channel.trigger == start_note) {
            select_voice(c);
            gf1_write8(gus_base, reg::voice_control, static_cast<std::uint8_t>(channel.voice_mode));
            gf1_wait(gus_base);
        }
        channel.trigger = trigger_none;
        channel.start_offset = 0;
    }
}
