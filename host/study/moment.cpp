/*
 * Gathers the state of one frame (show position, video, sound card and song) into a Moment, and
 * turns its raw fields into names and physical units for those who print it.
 */
#include "host/study/moment.h"

#include "host/run/published_record.h"
#include "platform/gf1_ports.h"
#include "show/show_parts.h"

namespace host {

Moment capture_moment(pc::Machine& machine, std::uint64_t show_frame, std::uint64_t retrace,
                      pc::Time time) {
    Moment moment{show_frame,          read_show_place(machine), retrace,     time,
                  machine.vga_state(), machine.card_state(),     std::nullopt};
    const auto song = read_published_record<platform::SongPosition>(
        machine, platform::song_position_segment, platform::song_position_offset);
    // The song's record counts only with a card present and at least one interrupt counted in it;
    // otherwise song stays empty.
    if (moment.card && song.interrupts != 0) moment.song = song;
    return moment;
}

// An empty string before the first show frame and once the show is over, when part is no valid
// index into show_parts.
const char* scene_id(const Moment& moment) {
    return moment.show_frame > 0 && moment.place.part < show_part_count
               ? show_parts[moment.place.part].id
               : "";
}

const char* scene_name(const Moment& moment) {
    return moment.show_frame > 0 && moment.place.part < show_part_count
               ? show_parts[moment.place.part].name
               : "";
}

const char* memory_name(pc::VgaState::Memory memory) {
    switch (memory) {
        case pc::VgaState::Memory::text:
            return "text";
        case pc::VgaState::Memory::chain_4:
            return "chain 4";
        case pc::VgaState::Memory::unchained:
            return "unchained";
    }
    return "";
}

// The position is fixed point: 1 << location_fraction_bits stands for one byte, and half of that
// gives 0.5.
double position_bytes(std::uint32_t position) {
    return static_cast<double>(position) / (1 << platform::gf1::location_fraction_bits);
}

double rate_hz(const pc::CardState& card) {
    return static_cast<double>(card.rate_numerator) / static_cast<double>(card.rate_denominator);
}

// The step is how far the voice moves per output sample, so a step of 0.5 bytes at 44100 Hz gives
// 22050.
double frequency_hz(const pc::CardState& card, const pc::VoiceState& voice) {
    return position_bytes(voice.step) * rate_hz(card);
}

}  // namespace host
