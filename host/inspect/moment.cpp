/*
 * Gathers what the machine shows at a retrace into one Moment, and turns the card's raw numbers
 * into units a reader knows.
 */
#include "host/inspect/moment.h"

#include "host/run/published_records.h"
#include "platform/gf1_ports.h"

namespace host {

Moment capture_moment(pc::Machine& machine, const ShowPlace& place, std::uint64_t retrace,
                      pc::Time time) {
    Moment moment{place, retrace, time, machine.vga_state(), machine.card_state(), std::nullopt};
    const platform::SongPosition song = read_song_position(machine);
    // Without a card, or while the interrupt count is still 0, the song stays empty instead of
    // showing a position that nothing has advanced.
    if (moment.card && song.interrupts != 0) moment.song = song;
    return moment;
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

double position_bytes(std::uint32_t position) {
    // The position is fixed point: dividing by two to the number of fraction bits keeps the
    // fraction, and a double holds any 32-bit value exactly.
    return static_cast<double>(position) / (1 << platform::gf1::location_fraction_bits);
}

double rate_hz(const pc::CardState& card) {
    return static_cast<double>(card.rate_numerator) / static_cast<double>(card.rate_denominator);
}

double frequency_hz(const pc::CardState& card, const pc::VoiceState& voice) {
    // The step is fixed point like a position, so a step of one whole byte a frame gives the
    // card's rate itself.
    return position_bytes(voice.step) * rate_hz(card);
}

}  // namespace host
