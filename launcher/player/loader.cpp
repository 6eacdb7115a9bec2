// load_module: reads a module file, keeps its patterns in a DOS block and
// uploads its samples to card memory through a 64 KB staging buffer.
#include <cstring>

#include "launcher/player/card.h"
#include "launcher/player/player.h"
#include "launcher/player/player_data.h"
#include "launcher/player/tables.h"
#include "platform/gf1_ports.h"
#include "platform/gf1_registers.h"
#include "platform/mod_format.h"
#include "platform/platform.h"

using namespace platform;

namespace {

constexpr std::uint8_t open_read_only = 0x00;
constexpr std::uint8_t seek_from_start = 0;
constexpr std::uint8_t error_cannot_open = 1;
constexpr std::uint8_t error_no_memory = 3;
constexpr std::uint16_t staging_paragraphs = 0x1000;
// The 16-bit length field and the staging buffer hold this much of a sample.
constexpr std::uint32_t longest_sample = 0xFFFE;

std::uint8_t header_buffer[mod::header_31_bytes];

// A read that comes back short leaves zeros where the missing bytes would be.
void read_bytes(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t count) {
    const DosResult read = dos_read(handle, buffer, count);
    const std::uint16_t got = read.carry ? 0 : static_cast<std::uint16_t>(read.value);
    if (got < count) std::memset(buffer + got, 0, count - got);
}

void read_header(std::uint16_t handle) {
    read_bytes(handle, header_buffer, mod::header_31_bytes);
    const mod::Form* form = mod::signed_form(header_buffer + mod::signature_offset);
    player.has_31_samples = form != nullptr;
    if (!form) {
        form = &mod::old_form;
        dos_seek(handle, seek_from_start, 0);
        read_bytes(handle, header_buffer, mod::header_15_bytes);
    }
    player.channel_count = form->channels;
    player.master_volume = form->master_volume;
}

const std::uint8_t* sample_header(int s) {
    return header_buffer + mod::sample_headers_offset + s * mod::sample_header_bytes;
}

// Returns the pattern block's size in bytes.
std::uint32_t read_song() {
    const std::uint8_t* song =
        header_buffer + mod::song_offset(mod::sample_count(player.has_31_samples));
    player.song_length = mod::played_song_length(song[mod::song_length_at]);
    player.restart_position = song[mod::restart_at];
    std::memcpy(player.order_table, song + mod::order_table_at, sizeof player.order_table);
    return mod::pattern_count(player.order_table) * mod::pattern_bytes(player.channel_count);
}

// A DOS read moves at most 65,535 bytes: each whole 64 KB goes in two reads.
void read_patterns(std::uint16_t handle, std::uint32_t bytes) {
    std::uint16_t segment = player.pattern_memory;
    for (; bytes >= 0x10000; bytes -= 0x10000) {
        read_bytes(handle, memory(segment), 0xFFFF);
        read_bytes(handle, memory(segment) + 0xFFFF, 1);
        segment = static_cast<std::uint16_t>(segment + 0x1000);
    }
    read_bytes(handle, memory(segment), static_cast<std::uint16_t>(bytes));
}

void store_loop(int s, const std::uint8_t* header) {
    const mod::Loop loop = mod::sample_loop(header, player.has_31_samples, player.sample_length[s]);
    player.sample_loop_start[s] = static_cast<std::uint16_t>(loop.start);
    player.sample_loop_length[s] = static_cast<std::uint16_t>(loop.length);
}

// Sample data follow the patterns, each exactly as long as its header says;
// their file positions are counted from the headers, so that a sample cut
// short (too long for the length field, or for the card) leaves the next
// one's position right.
void load_samples(std::uint16_t handle, std::uint16_t staging, std::uint32_t file_position) {
    std::uint8_t* buffer = memory(staging);
    player.dram_next = 0;
    for (int s = 0; s < mod::sample_count(player.has_31_samples); ++s) {
        const std::uint8_t* header = sample_header(s);
        const std::uint32_t words = mod::big_endian_word(header + mod::sample_field::length);
        std::uint32_t bytes = mod::sounding_bytes(words);
        if (bytes > longest_sample) bytes = longest_sample;
        // Room for the sample and the copy of its last byte.
        const std::uint32_t room = gf1::dram_bytes - player.dram_next;
        if (bytes + 1 > room) bytes = room > 1 ? room - 1 : 0;
        player.sample_length[s] = static_cast<std::uint16_t>(bytes);
        if (bytes != 0) {
            dos_seek(handle, seek_from_start, static_cast<std::int32_t>(file_position));
            read_bytes(handle, buffer, static_cast<std::uint16_t>(bytes));
            upload_sample(buffer, static_cast<std::uint16_t>(bytes), player.dram_next);
            player.sample_address[s] = player.dram_next;
            player.dram_next += bytes + 1;
        }
        file_position += 2 * words;
        player.sample_finetune[s] = header[mod::sample_field::finetune] & mod::finetune_mask;
        player.sample_volume[s] = header[mod::sample_field::volume];
        store_loop(s, header);
    }
}

void write_pan_positions() {
    for (int v = 0; v < player.channel_count; ++v) {
        gf1_select_voice(gus_base, static_cast<std::uint8_t>(v));
        gf1_write8(gus_base, gf1::reg::pan_position, pan_table[v]);
    }
}

}  // namespace

LoadResult load_module(const char* file_name) {
    const DosResult opened = dos_open(file_name, open_read_only);
    if (opened.carry) {
        player.load_error = error_cannot_open;
        return {error_cannot_open, true};
    }
    const auto handle = static_cast<std::uint16_t>(opened.value);
    read_header(handle);
    const std::uint32_t pattern_bytes = read_song();
    LoadResult result{error_no_memory, true};
    const DosResult patterns = dos_allocate(static_cast<std::uint16_t>(pattern_bytes / 16));
    if (!patterns.carry) {
        player.pattern_memory = static_cast<std::uint16_t>(patterns.value);
        read_patterns(handle, pattern_bytes);
        const DosResult staging = dos_allocate(staging_paragraphs);
        if (!staging.carry) {
            load_samples(handle, static_cast<std::uint16_t>(staging.value),
                         mod::header_bytes(player.has_31_samples) + pattern_bytes);
            dos_free(static_cast<std::uint16_t>(staging.value));
            result = {0, false};
        }
    }
    player.load_error = result.error;
    write_pan_positions();
    dos_close(handle);
    return result;
}
