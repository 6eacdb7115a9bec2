/*
 * Formats a captured moment as overlay lines, from the show's place down to the key help. Lines
 * for the show, the card and the song appear only when the moment has them, so the number of lines
 * varies from call to call. The retrace, VGA and key lines are always there.
 */
#include "host/study/moment_text.h"

#include <cstdio>
#include <string>

#include "platform/gf1_ports.h"

namespace host {
namespace {

namespace chip = platform::gf1;

// Formats one line into a fixed buffer: snprintf cuts text beyond 159 characters and still ends it
// with a zero. Arguments pass through C varargs, so each must match its conversion, as with the
// casts for %llu.
template <typename... Values>
std::string printed(const char* format, Values... values) {
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

}  // namespace

std::vector<std::string> moment_lines(const Moment& moment) {
    std::vector<std::string> lines;
    const double seconds = pc::to_seconds(moment.time);
    if (moment.show_frame > 0)
        lines.push_back(printed("Show frame %llu: %s, its frame %u",
                                static_cast<unsigned long long>(moment.show_frame),
                                scene_name(moment), moment.place.part_frame));
    lines.push_back(printed("Retrace %llu at %.3f s",
                            static_cast<unsigned long long>(moment.retrace), seconds));
    const pc::VgaState& vga = moment.vga;
    lines.push_back(printed("VGA %s %dx%d  start %04Xh (next %04Xh)  offset %u",
                            memory_name(vga.memory), vga.width, vga.height, vga.start_address,
                            vga.next_start_address, vga.offset));
    lines.push_back(printed("    line compare %d  map mask %Xh", vga.line_compare, vga.map_mask));
    if (moment.card) {
        const pc::CardState& card = *moment.card;
        lines.push_back(printed("GF1 %.1f Hz, %d voices", rate_hz(card), card.active_voices));
        for (std::size_t v = 0; v < card.voices.size(); ++v) {
            const pc::VoiceState& voice = card.voices[v];
            // Halted voices are skipped but v still counts them, so a printed number is the
            // voice's index on the card: with only 0 and 3 sounding, the lines read 0 and 3.
            if (voice.voice_control & chip::voice_bit::halt) continue;
            lines.push_back(printed("  %2zu at %7.1f loop %7.1f-%7.1f %8.1f Hz vol %4u pan %2u", v,
                                    position_bytes(voice.position),
                                    position_bytes(voice.loop_start),
                                    position_bytes(voice.loop_end), frequency_hz(card, voice),
                                    voice.volume, voice.pan));
        }
    }
    if (moment.song)
        lines.push_back(printed("Song position %u pattern %u row %u tick %u speed %u",
                                moment.song->position, moment.song->pattern, moment.song->row,
                                moment.song->tick, moment.song->speed));
    lines.push_back("Pause: go on  Left/Right: -/+1 frame  PgUp/PgDn: -/+1 s");
    lines.push_back("Home/End: this/next part  I: this text");
    return lines;
}

}  // namespace host
