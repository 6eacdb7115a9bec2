#include "host/inspect/moment.h"

#include "host/run/published_records.h"
#include "platform/gf1_ports.h"

namespace host {

Moment capture_moment(pc::Machine& machine, const ShowPlace& place, std::uint64_t retrace,
                      pc::Time time) {
    Moment moment{place, retrace, time, machine.vga_state(), machine.card_state(), std::nullopt};
    const platform::SongPosition song = read_song_position(machine);
    if (moment.card && song.interrupts != 0) moment.song = song;
    return moment;
}

double rate_hz(const pc::CardState& card) {
    return static_cast<double>(card.rate_numerator) / static_cast<double>(card.rate_denominator);
}

double frequency_hz(const pc::CardState& card, const pc::VoiceState& voice) {
    constexpr double fraction = 1 << platform::gf1::location_fraction_bits;
    return static_cast<double>(voice.step) / fraction * rate_hz(card);
}

}  // namespace host
