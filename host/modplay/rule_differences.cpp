/*
 * Counts the cells of a module that the two sets of rules play differently, by kind, and keeps the
 * place of the first of each. Positions are walked in song order and a pattern is read only the
 * first time it comes up, so the counts are of written cells, not of cells played. Each hit lands
 * in a slot indexed by its kind; the slots in use are then copied out with their texts. The facts
 * must belong to the same bytes, because the offsets are worked out from them.
 */
#include "host/modplay/rule_differences.h"

#include <array>
#include <set>

#include "platform/mod_format.h"

namespace host {
namespace {

namespace mod = platform::mod;

// A smaller period is a higher note: 113 is B-3 and 856 is C-1.
constexpr int lowest_intro_period = 113;
constexpr int highest_intro_period = 856;

// The kinds, in the order --info lists them.
enum Kind {
    // Each value indexes both the counters and kind_texts, so a new kind needs its text at the
    // same place in that table.
    tempo,
    beyond_range,
    arpeggio,
    vibrato,
    tremolo,
    both_slides,
    offset_memory,
    offset_alone,
    break_beyond,
    jump_after_break,
    pattern_loop,
    pattern_delay,
    note_cut,
    retrigger_alone,
    delay_alone,
    waveforms,
    // Must stay last: its value is the size of both arrays.
    kinds
};

struct KindText {
    const char* effect;
    const char* intro;
};
// A table shorter than the enum still compiles, but leaves null pointers at its end, which must
// not be assigned to a std::string.
constexpr std::array<KindText, kinds> kind_texts = {{
    {"Fxx tempo not a multiple of 5", "ticks floor(2 tempo / 5) times a second"},
    {"notes beyond C-1 and B-3", "plays them as C-1 and B-3"},
    {"0xy arpeggio", "keeps the last note on the next row's first tick"},
    {"4xy, 6xy vibrato", "swings up first, from a rounded sine"},
    {"7xy tremolo", "ignores it"},
    {"5xy, 6xy sliding both ways", "slides by x - y, not by x alone"},
    {"900 offset again", "starts the sample from its beginning"},
    {"9xx without a note", "moves the playing sample"},
    {"Dxx beyond row 63", "breaks to row 63, not 0"},
    {"Bxx after a Dxx on its row", "keeps the break's row, not 0"},
    {"E6y pattern loop", "ignores it"},
    {"EEy pattern delay", "ignores it"},
    {"ECy note cut", "stops the pitch, not the volume; EC0 does nothing"},
    {"E9y on a row without a note", "does not restart on the row's first tick"},
    {"EDy on a row without a note", "starts the note before again"},
    {"E3y, E4y, E5y, E7y", "ignores them"},
}};

}  // namespace

std::vector<RuleDifference> rule_differences(const std::vector<std::uint8_t>& bytes,
                                             const ModuleFacts& facts) {
    // The number of samples decides the header's size, and with it where the orders and patterns
    // lie.
    const bool has_31_samples = facts.samples.size() == mod::max_samples;
    const std::size_t orders =
        mod::song_offset(mod::sample_count(has_31_samples)) + mod::order_table_at;
    const std::size_t patterns_offset = mod::header_bytes(has_31_samples);
    const std::size_t row_bytes = mod::cell_bytes * static_cast<std::size_t>(facts.channels);
    std::array<RuleDifference, kinds> found{};
    auto note = [&](Kind kind, int position, int row) {
        RuleDifference& d = found[kind];
        // Only the first cell of a kind finds the count at 0 and sets the place; later ones just
        // add to it.
        if (d.cells++ == 0) {
            d.first_position = position;
            d.first_row = row;
        }
    };
    std::set<int> seen_patterns;
    for (int position = 0; position < facts.song_length; ++position) {
        const int pattern = bytes[orders + static_cast<std::size_t>(position)];
        // In the order 0, 1, 0 the third position adds nothing.
        if (!seen_patterns.insert(pattern).second) continue;
        for (int row = 0; row < mod::rows_per_pattern; ++row) {
            // With 4 channels of 4-byte cells a row takes 16 bytes, so row 3 of pattern 2 starts
            // (2 * 64 + 3) * 16 = 2096 bytes into the patterns.
            const std::size_t row_at =
                patterns_offset + (static_cast<std::size_t>(pattern) * mod::rows_per_pattern +
                                   static_cast<std::size_t>(row)) *
                                      row_bytes;
            // In a file cut short, the rest of this pattern is given up, but later positions are
            // still tried: they may name a lower pattern that is whole.
            if (row_at + row_bytes > bytes.size()) break;
            // Set by a Dxx as the channels are read from left to right, so only a Bxx in a later
            // channel of the same row counts.
            bool row_breaks = false;
            for (int c = 0; c < facts.channels; ++c) {
                const std::uint8_t* cell =
                    &bytes[row_at + mod::cell_bytes * static_cast<std::size_t>(c)];
                const mod::Cell fields = mod::read_cell(cell);
                const int period = fields.period;
                const int effect = fields.effect;
                const int x = fields.param >> 4, y = fields.param & 0x0F, xy = fields.param;
                // Period 0 means no note. This test stands apart from the switch, so one cell can
                // count here and for its effect as well.
                if (period != 0 && (period < lowest_intro_period || period > highest_intro_period))
                    note(beyond_range, position, row);
                switch (effect) {
                    case 0x0:
                        // Effect 0 with parameter 0 is a cell without an effect.
                        if (xy != 0) note(arpeggio, position, row);
                        break;
                    case 0x4:
                        note(vibrato, position, row);
                        break;
                    case 0x5:
                    case 0x6:
                        // A 6xy can count twice: 623 is a vibrato and slides both ways, while 620
                        // is only a vibrato.
                        if (effect == 0x6) note(vibrato, position, row);
                        if (x != 0 && y != 0) note(both_slides, position, row);
                        break;
                    case 0x7:
                        note(tremolo, position, row);
                        break;
                    case 0x9:
                        // A 900 without a note counts here, not as offset memory.
                        if (period == 0)
                            note(offset_alone, position, row);
                        else if (xy == 0)
                            note(offset_memory, position, row);
                        break;
                    case 0xB:
                        if (row_breaks) note(jump_after_break, position, row);
                        break;
                    case 0xD:
                        row_breaks = true;
                        // The parameter's digits are read as decimal: D63 gives 63 and passes, D64
                        // gives 64 and counts.
                        if (10 * x + y > 63) note(break_beyond, position, row);
                        break;
                    case 0xE:
                        if (x == 0x6) note(pattern_loop, position, row);
                        if (x == 0xE) note(pattern_delay, position, row);
                        if (x == 0xC) note(note_cut, position, row);
                        if (x == 0x9 && y != 0 && period == 0) note(retrigger_alone, position, row);
                        if (x == 0xD && y != 0 && period == 0) note(delay_alone, position, row);
                        if (x == 0x3 || x == 0x4 || x == 0x5 || x == 0x7)
                            note(waveforms, position, row);
                        break;
                    case 0xF:
                        // Values below 32 set the speed, not the tempo. Tempo 125 gives 250, a
                        // multiple of 5; 126 gives 252, which leaves 2 and counts.
                        if (xy >= 32 && 2 * xy % 5 != 0) note(tempo, position, row);
                        break;
                    default:
                        break;
                }
            }
        }
    }
    std::vector<RuleDifference> differences;
    for (int k = 0; k < kinds; ++k) {
        // Unused kinds are left out, so an empty result means that no difference was found.
        if (found[k].cells == 0) continue;
        found[k].effect = kind_texts[k].effect;
        found[k].intro = kind_texts[k].intro;
        differences.push_back(found[k]);
    }
    return differences;
}

}  // namespace host
