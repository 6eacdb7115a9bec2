/*
 * Builds one JSON text by hand from data built into the program: a table of the show's parts and
 * an embedded module file. Whether the module carries a known signature decides its channel count
 * and where its orders and patterns start; the cells are then read one by one.
 */
#include "web/show_facts.h"

#include "host/study/json_writer.h"
#include "launcher/embedded_module.h"
#include "platform/mod_format.h"
#include "show/show_parts.h"

namespace {

namespace mod = platform::mod;

std::string scenes_json() {
    std::string json = "[";
    for (std::uint8_t part = 0; part < show_part_count; ++part)
        json += std::string(part > 0 ? "," : "") +
                "{\"id\":" + host::json_string(show_parts[part].id) +
                ",\"name\":" + host::json_string(show_parts[part].name) +
                ",\"first_show_frame\":" + std::to_string(first_show_frame(part)) +
                ",\"frames\":" + std::to_string(show_parts[part].frames) + "}";
    return json + "]";
}

// Each pattern as rows of [sample, period, effect, parameter] per channel.
std::string pattern_rows(const std::uint8_t* pattern, int channels) {
    std::string rows = "[";
    for (int row = 0; row < mod::rows_per_pattern; ++row) {
        rows += row > 0 ? ",[" : "[";
        for (int channel = 0; channel < channels; ++channel) {
            // Cells lie row by row with the channels side by side: with 4 channels, row 2 of
            // channel 1 is cell 2 * 4 + 1 = 9.
            const mod::Cell cell =
                mod::read_cell(pattern + (row * channels + channel) * mod::cell_bytes);
            rows += (channel > 0 ? ",[" : "[") + std::to_string(cell.sample) + "," +
                    std::to_string(cell.period) + "," + std::to_string(cell.effect) + "," +
                    std::to_string(cell.param) + "]";
        }
        rows += "]";
    }
    return rows + "]";
}

std::string song_json() {
    // The first two bytes hold the file's length, low byte first, so the file starts after them:
    // 0x34, 0x12 would mean 4660 bytes.
    const std::uint8_t* file = embedded_module + 2;
    const std::size_t size = embedded_module[0] | embedded_module[1] << 8;
    const mod::Form* form =
        size >= mod::header_31_bytes ? mod::signed_form(file + mod::signature_offset) : nullptr;
    const mod::Form& used = form ? *form : mod::old_form;
    const int samples = mod::sample_count(form != nullptr);
    const std::uint8_t* song = file + mod::song_offset(samples);
    const std::uint8_t* orders = song + mod::order_table_at;
    const std::uint8_t* patterns = file + mod::header_bytes(form != nullptr);
    std::string json = "{\"channels\":" + std::to_string(used.channels) + ",\"orders\":[";
    const int length = mod::played_song_length(song[mod::song_length_at]);
    for (int i = 0; i < length; ++i) json += (i > 0 ? "," : "") + std::to_string(orders[i]);
    json += "],\"patterns\":[";
    const std::uint32_t bytes = mod::pattern_bytes(used.channels);
    for (int p = 0; p < mod::pattern_count(orders); ++p) {
        if (p > 0) json += ",";
        // A pattern that runs past the file's end becomes null rather than being left out, so
        // array positions stay pattern numbers: with 1024-byte patterns and 2500 bytes after the
        // header, 0 and 1 are listed and 2 is null.
        json += patterns + (p + 1) * bytes <= file + size
                    ? pattern_rows(patterns + p * bytes, used.channels)
                    : "null";
    }
    return json + "]}";
}

}  // namespace

namespace web {

std::string show_facts_json() {
    return "{\"scenes\":" + scenes_json() + ",\"song\":" + song_json() + "}";
}

}  // namespace web
