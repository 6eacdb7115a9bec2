/*
 * Decides from raw bytes whether a module can be played and gathers its facts. Known foreign
 * signatures are refused first, then unsupported channel counts, then files too short for a
 * header; the signature at offset 1080 selects the 31-sample layout, and without one the header
 * must pass as the 15-sample layout. Sizes computed from the header are then held against the file
 * size: missing patterns or sample data altogether is a refusal, while a shortfall within the
 * samples is just noted as damage. The order matters, since later steps index the header without
 * bounds checks of their own.
 */
#include "host/modplay/module_check.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// 20 title bytes, 15 headers of 30, 2 bytes for length and restart, and 128 order entries: 20 +
// 450 + 2 + 128 = 600.
constexpr std::size_t header_15_bytes = 600;
// The same sum with 31 headers, plus the 4-byte signature: 20 + 930 + 2 + 128 + 4 = 1084.
constexpr std::size_t header_31_bytes = 1084;
constexpr std::size_t signature_offset = 1080;
constexpr std::size_t sample_headers_offset = 20;
constexpr std::size_t sample_header_bytes = 30;
constexpr std::size_t pattern_rows = 64;
constexpr std::size_t cell_bytes = 4;

struct PlayedSignature {
    const char* text;
    int channels;
};
// What the player reads as a 31-sample module.
constexpr PlayedSignature played_signatures[] = {
    {"M.K.", 4}, {"FLT4", 4}, {"6CHN", 6}, {"8CHN", 8}, {"OCTA", 8},
};

struct ForeignSignature {
    std::size_t offset;
    const char* text;
    const char* format;
};
// Files of other trackers, and modules in forms that the player does not read.
constexpr ForeignSignature foreign_signatures[] = {
    {0, "Extended Module:", "an XM module (FastTracker 2)"},
    {44, "SCRM", "an S3M module (Scream Tracker 3)"},
    {0, "IMPM", "an IT module (Impulse Tracker)"},
    {0, "MMD0", "a MED module (MMD0)"},
    {0, "MMD1", "a MED module (MMD1)"},
    {0, "MMD2", "a MED module (MMD2)"},
    {0, "MMD3", "a MED module (MMD3)"},
    {0, "MTM", "an MTM module (MultiTracker)"},
    {0, "OKTASONG", "an Oktalyzer module"},
    {0, "DBM0", "a DigiBooster Pro module"},
    {0, "MAS_UTrack_V00", "an ULT module (UltraTracker)"},
    {0, "FAR\xFE", "a FAR module (Farandole Composer)"},
    {0, "PSM ", "a PSM module (Epic MegaGames MASI)"},
    {0, "DMDL", "an MDL module (Digitrakker)"},
    {0, "MO3", "an MO3 module (compressed)"},
    {0, "Extreme", "an AMS module (Extreme's Tracker)"},
    {0, "\x1F\x8B", "gzip-compressed data (unpack it first)"},
    {0, "PK\x03\x04", "a ZIP archive (unpack it first)"},
    {0, "RIFF", "a RIFF file (WAV or similar), not a module"},
    {signature_offset, "M!K!", "a ProTracker module of more than 64 patterns (M!K!)"},
    {signature_offset, "FLT8", "an 8-channel StarTrekker module (FLT8)"},
    {signature_offset, "CD81", "an 8-channel Falcon module (CD81)"},
};

// The size is tested before memcmp, so a file too short for the offset just doesn't match. strlen
// sets the length, so a signature in the tables can't contain a zero byte.
bool has_text_at(const std::vector<std::uint8_t>& bytes, std::size_t offset, const char* text) {
    const std::size_t length = std::strlen(text);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, text, length) == 0;
}

std::uint32_t big_endian_word(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 8 | at[1];
}

// Stops at the first zero byte or after size bytes, since a full field has no terminator. Bytes
// outside printable ASCII become dots, which keeps control codes out of the printed listing, and
// trailing spaces are cut.
std::string text_field(const std::uint8_t* at, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && at[i] != 0; ++i)
        text.push_back(at[i] >= 0x20 && at[i] < 0x7F ? static_cast<char>(at[i]) : '.');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// "xCHN" and "xxCH": channel counts other than 4, 6 and 8.
void refuse_other_channel_counts(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < header_31_bytes) return;
    for (const PlayedSignature& p : played_signatures)
        if (has_text_at(bytes, signature_offset, p.text)) return;
    const std::string signature(bytes.begin() + signature_offset,
                                bytes.begin() + signature_offset + 4);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // "5CHN" gives 5 and "10CH" gives 10. The supported 6CHN and 8CHN have already returned above.
    const bool one_digit = digit(signature[0]) && signature.substr(1) == "CHN";
    const bool two_digits =
        digit(signature[0]) && digit(signature[1]) && signature.substr(2) == "CH";
    if (one_digit || two_digits)
        throw NotPlayable("a " + signature.substr(0, two_digits ? 2 : 1) + "-channel module (" +
                          signature +
                          "); the player reads 4, 6 and 8 channels (M.K., FLT4, 6CHN, 8CHN, OCTA)");
}

// Without a signature nothing says that a file is a module, so the header
// must read as one: a song length within the order table, pattern numbers
// and volumes in their ranges.
bool reads_as_15_sample_module(const std::vector<std::uint8_t>& bytes) {
    // The song block starts at 20 + 15 * 30 = 470, and its last order entry ends at byte 600. The
    // caller must have checked that length first.
    const std::uint8_t* song = bytes.data() + sample_headers_offset + 15 * sample_header_bytes;
    if (song[0] == 0 || song[0] > 128) return false;
    // Checks the whole order table, including entries past the song length.
    for (int i = 0; i < 128; ++i)
        if (song[2 + i] >= 128) return false;
    for (int s = 0; s < 15; ++s) {
        const std::uint8_t* header = bytes.data() + sample_headers_offset + s * sample_header_bytes;
        if (header[25] > 64 || header[24] > 15) return false;
    }
    return true;
}

std::string byte_count(std::size_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

ModuleFacts check_module(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) throw NotPlayable("empty file");
    for (const ForeignSignature& f : foreign_signatures)
        if (has_text_at(bytes, f.offset, f.text)) throw NotPlayable(std::string(f.format));
    // Goes before the 15-sample test, which would otherwise report such a file as no module or
    // take it for an unsigned one.
    refuse_other_channel_counts(bytes);
    if (bytes.size() < header_15_bytes)
        throw NotPlayable("too short for a module header (" + byte_count(bytes.size()) +
                          ", a module's header takes at least 600)");

    ModuleFacts facts;
    int sample_count = 15;
    std::size_t header_bytes = header_15_bytes;
    facts.form = "15-sample";
    for (const PlayedSignature& p : played_signatures) {
        if (has_text_at(bytes, signature_offset, p.text)) {
            facts.form = p.text;
            facts.channels = p.channels;
            sample_count = 31;
            header_bytes = header_31_bytes;
        }
    }
    // From here on the file holds at least header_bytes, so the reads and the subtraction below
    // stay in range.
    if (sample_count == 15 && !reads_as_15_sample_module(bytes))
        throw NotPlayable("not a module: no signature the player knows, and no 15-sample header");

    facts.title = text_field(bytes.data(), 20);
    const std::uint8_t* song =
        bytes.data() + sample_headers_offset + sample_count * sample_header_bytes;
    // Signed files skip the range check on this byte, so it is capped at the size of the order
    // table.
    facts.song_length = std::min<int>(song[0], 128);
    // Takes the highest number in all 128 entries, even those past the song length, because the
    // stored patterns decide where the samples start. A highest entry of 9 means 10 patterns.
    facts.patterns = 1 + *std::max_element(song + 2, song + 2 + 128);
    // Samples of 2 words or less are empty, but their bytes are still there.
    std::uint64_t sample_bytes = 0, sounding_bytes = 0;
    for (int s = 0; s < sample_count; ++s) {
        const std::uint8_t* header = bytes.data() + sample_headers_offset + s * sample_header_bytes;
        ModuleSample sample;
        sample.name = text_field(header, 22);
        sample.length_bytes = 2 * big_endian_word(header + 22);
        // Sign-extends a 4-bit value together with the next line: 7 becomes 15 and then 7, 8
        // becomes 0 and then -8, 15 becomes 7 and then -1.
        sample.finetune = (header[24] & 0x0F) ^ 8;
        sample.finetune -= 8;
        sample.volume = header[25];
        // The loop start counts words, bytes in the 15-sample form; the
        // length words in both.
        sample.loop_start_bytes = big_endian_word(header + 26) * (sample_count == 31 ? 2 : 1);
        const std::uint32_t loop_length = 2 * big_endian_word(header + 28);
        // A loop of one word or none means no loop. A loop running past the end is trimmed: length
        // 1000, start 800 and loop 400 leave 200. A start at or past the end drops the loop, and
        // the start goes back to 0.
        if (loop_length > 2 && sample.loop_start_bytes < sample.length_bytes)
            sample.loop_length_bytes =
                std::min(loop_length, sample.length_bytes - sample.loop_start_bytes);
        else
            sample.loop_start_bytes = 0;
        // Counts tiny samples too, since their bytes take up room in the file; the second sum
        // decides whether anything can sound.
        sample_bytes += sample.length_bytes;
        if (sample.length_bytes > 4) sounding_bytes += sample.length_bytes;
        facts.samples.push_back(sample);
    }
    if (sounding_bytes == 0) throw NotPlayable("its samples hold no data");

    const std::uint64_t pattern_bytes =
        std::uint64_t(facts.patterns) * pattern_rows * facts.channels * cell_bytes;
    const std::uint64_t samples_from = header_bytes + pattern_bytes;
    if (bytes.size() <= samples_from) {
        // The pattern named counts from 0. With 4 channels a pattern takes 64 * 4 * 4 = 1024
        // bytes, so a signed file of 5000 bytes ends inside pattern (5000 - 1084) / 1024 = 3.
        if (bytes.size() < samples_from)
            throw NotPlayable("no sample data: the file ends inside pattern " +
                              std::to_string((bytes.size() - header_bytes) /
                                             (pattern_rows * facts.channels * cell_bytes)) +
                              " of " + std::to_string(facts.patterns));
        throw NotPlayable("no sample data: the file ends after its patterns");
    }
    if (bytes.size() < samples_from + sample_bytes) {
        std::uint64_t at = samples_from;
        int first_cut = 0, cut = 0;
        for (int s = 0; s < sample_count; ++s) {
            const std::uint32_t length = facts.samples[s].length_bytes;
            // cut++ runs just for a sample that reaches past the end, and its old value 0 marks
            // the first one. With three samples of 1000 bytes and 1500 present, sample 2 is the
            // first cut and the count is 2.
            if (length > 4 && at + length > bytes.size() && cut++ == 0) first_cut = s + 1;
            at += length;
        }
        facts.damage = "the file ends " + byte_count(samples_from + sample_bytes - bytes.size()) +
                       " short: " + std::to_string(cut) + (cut == 1 ? " sample" : " samples") +
                       " from sample " + std::to_string(first_cut) + " on " +
                       (cut == 1 ? "is" : "are") + " cut short or missing";
    }
    return facts;
}

}  // namespace host
