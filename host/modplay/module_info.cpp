/*
 * Writes facts and rule differences that the caller has already gathered as aligned text, reading
 * no module bytes itself. The samples come first, then the differences in the order they are
 * given.
 */
#include "host/modplay/module_info.h"

#include <cstdio>

namespace host {

void print_module_info(std::ostream& out, const std::string& file_name, const ModuleFacts& facts,
                       const std::vector<RuleDifference>& differences) {
    out << "file:     " << file_name << "\n"
        << "title:    " << facts.title << "\n"
        << "form:     " << facts.form << ", " << facts.samples.size() << " samples\n"
        << "channels: " << facts.channels << "\n"
        << "song:     " << facts.song_length << " positions, " << facts.patterns << " patterns\n";
    if (!facts.damage.empty()) out << "damaged:  " << facts.damage << "\n";
    out << "samples:\n"
        << "   #  name                    length  loop start  loop length  volume  finetune\n";
    for (std::size_t i = 0; i < facts.samples.size(); ++i) {
        const ModuleSample& s = facts.samples[i];
        // A named slot without data still gets its line, as module authors often write messages in
        // sample names. The number printed is the slot's own, so skipped slots leave gaps.
        if (s.name.empty() && s.length_bytes == 0) continue;
        // With a name of up to 22 characters a line takes 80 characters; the width in the format
        // pads a name but does not cut it.
        char line[128];
        // The dashes take the same widths, 10 and 11, as the numbers, so the columns stay aligned.
        if (s.loop_length_bytes != 0)
            std::snprintf(line, sizeof line, "  %2zu  %-22s  %6u  %10u  %11u  %6d  %8d\n", i + 1,
                          s.name.c_str(), s.length_bytes, s.loop_start_bytes, s.loop_length_bytes,
                          s.volume, s.finetune);
        else
            std::snprintf(line, sizeof line, "  %2zu  %-22s  %6u  %10s  %11s  %6d  %8d\n", i + 1,
                          s.name.c_str(), s.length_bytes, "-", "-", s.volume, s.finetune);
        out << line;
    }
    if (differences.empty()) {
        out << "rules:    the intro's rules play it as the tracker's do\n";
        return;
    }
    out << "rules:    what the intro's rules (--rules intro) play otherwise:\n";
    for (const RuleDifference& d : differences)
        out << "  " << d.effect << ": " << d.cells << (d.cells == 1 ? " cell" : " cells")
            << ", first at position " << d.first_position << " row " << d.first_row
            << "; the intro " << d.intro << "\n";
}

}  // namespace host
