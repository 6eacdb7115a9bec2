// One moment of a run as the inspector shows it: where the show stands, the
// VGA's and the card's state and the song's position, all read through the
// PC's face (its state and what the programs publish in memory), never out
// of a program's variables.
#pragma once

#include <cstdint>
#include <optional>

#include "host/run/show_place.h"
#include "pc/machine.h"
#include "pc/state_view.h"
#include "pc/time.h"
#include "platform/song_position.h"

namespace host {

struct Moment {
    // Retraces since the show began, 1 = the show's first frame (as the
    // golden file counts them); 0 outside the show.
    std::uint64_t show_frame = 0;
    ShowPlace place;            // the part that runs and its own frame count, as the show says
    std::uint64_t retrace = 0;  // the frame's number: retraces since power-on
    pc::Time time = 0;          // the retrace's virtual time
    pc::VgaState vga;
    std::optional<pc::CardState> card;           // none without a card
    std::optional<platform::SongPosition> song;  // none before the player's first interrupt
};

// The moment of the retrace now under way: call it within the frame sink's
// call for that retrace (the card's output is brought up to now first).
Moment capture_moment(pc::Machine& machine, std::uint64_t show_frame, std::uint64_t retrace,
                      pc::Time time);

// The part's id ("dot_cube"), "" outside the show.
const char* scene_id(const Moment& moment);
const char* scene_name(const Moment& moment);

// How the adapter draws, in a word or two: "text", "chain 4", "unchained".
const char* memory_name(pc::VgaState::Memory memory);

// A voice's position (or loop end) in bytes of card memory, with the fraction.
double position_bytes(std::uint32_t position);
// The card's output rate in frames a second, as the card computes it.
double rate_hz(const pc::CardState& card);
// How many sample bytes a second a voice steps through.
double frequency_hz(const pc::CardState& card, const pc::VoiceState& voice);

}  // namespace host
