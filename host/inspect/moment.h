// One moment of a run as the inspector shows it: where the show stands, the
// VGA's and the card's state and the song's position, all read through the
// PC's face (its state and what the programs publish in memory), never out
// of a program's variables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pc/inspection.h"
#include "pc/machine.h"
#include "pc/time.h"
#include "platform/song_position.h"

namespace host {

// Where the show stands at a retrace.
struct ShowPlace {
    std::uint64_t show_frame = 0;   // 1 = the picture at the show's first frame
    std::string scene;              // the part of the show that runs
    std::uint64_t scene_frame = 0;  // its frame within the part, 1 = the first
};

struct Moment {
    ShowPlace place;
    std::uint64_t retrace = 0;  // the frame's number: retraces since power-on
    pc::Time time = 0;          // the retrace's virtual time
    pc::VgaState vga;
    std::optional<pc::CardState> card;           // none without a card
    std::optional<platform::SongPosition> song;  // none before the player's first interrupt
};

// The moment of the retrace now under way: call it within the frame sink's
// call for that retrace (the card's output is brought up to now first).
Moment capture_moment(pc::Machine& machine, const ShowPlace& place, std::uint64_t retrace,
                      pc::Time time);

// How the adapter draws, in a word or two: "text", "chain 4", "unchained".
const char* memory_name(pc::VgaState::Memory memory);

// A voice's position (or loop end) in bytes of card memory, with the fraction.
double position_bytes(std::uint32_t position);
// The card's output rate in frames a second, as the card computes it.
double rate_hz(const pc::CardState& card);
// How many sample bytes a second a voice steps through.
double frequency_hz(const pc::CardState& card, const pc::VoiceState& voice);

}  // namespace host
