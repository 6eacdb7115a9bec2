/*
 * Decides whether a file's bytes are a module the player can play, and collects the facts to tell
 * about it. check_module refuses by throwing NotPlayable, first for known foreign signatures and
 * other channel counts, then for size and header, so that the most telling reason comes first.
 * After that it reads title, song and samples into ModuleFacts and checks that the file reaches
 * its sample data. A file cut short within the samples, or a song that cannot sound, is no
 * refusal: those become the texts `damage` and `silence`. Several helpers read at fixed offsets
 * without a size check and rely on the tests made before they are called.
 */
#include "host/modplay/module_check.h"

#include <algorithm>
#include <cstring>

#include "platform/mod_format.h"

namespace host {
namespace {

namespace mod = platform::mod;

// Marks a file as `format` when `text` stands at `offset`. The text is matched up to its
// terminating zero, so it cannot itself contain a zero byte.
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
    {mod::signature_offset, "M!K!", "a ProTracker module of more than 64 patterns (M!K!)"},
    {mod::signature_offset, "FLT8", "an 8-channel StarTrekker module (FLT8)"},
    {mod::signature_offset, "CD81", "an 8-channel Falcon module (CD81)"},
};

bool has_text_at(const std::vector<std::uint8_t>& bytes, std::size_t offset, const char* text) {
    const std::size_t length = std::strlen(text);
    // The size is tested first, so memcmp stays inside the bytes and a short file simply does not
    // match: "SCRM" at 44 needs at least 48 bytes.
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, text, length) == 0;
}

// Reads a fixed-width field that ends at its first zero or at `size`. Bytes outside printable
// ASCII become dots, so no control codes reach the terminal, and trailing spaces go: `AB`, a byte
// 1 and two spaces give `AB.`.
std::string text_field(const std::uint8_t* at, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && at[i] != 0; ++i)
        text.push_back(at[i] >= 0x20 && at[i] < 0x7F ? static_cast<char>(at[i]) : '.');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// What the message about another channel count names: "4, 6 and 8
// channels (M.K., FLT4, 6CHN, 8CHN, OCTA)".
std::string forms_read() {
    std::vector<int> counts;
    std::string signatures;
    for (const mod::Form& form : mod::signed_forms) {
        // Several signatures can share a channel count, so a count is listed only the first time
        // it appears.
        if (std::find(counts.begin(), counts.end(), form.channels) == counts.end())
            counts.push_back(form.channels);
        signatures += (signatures.empty() ? "" : ", ") + std::string(form.signature);
    }
    std::string text;
    // The test for the first count comes before the one for the last, so a single count gets no "
    // and ": 4, 6, 8 become "4, 6 and 8".
    for (std::size_t i = 0; i < counts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == counts.size() ? " and " : ", ") + std::to_string(counts[i]);
    return text + " channels (" + signatures + ")";
}

// "xCHN" and "xxCH": channel counts other than the player's.
void refuse_other_channel_counts(const std::vector<std::uint8_t>& bytes) {
    // Too short to hold a signature; check_module deals with such files next.
    if (bytes.size() < mod::header_31_bytes) return;
    // Signatures the player reads can have the same shape, as 6CHN does, so they must be let
    // through before the patterns below.
    if (mod::signed_form(bytes.data() + mod::signature_offset)) return;
    const std::string signature(bytes.begin() + mod::signature_offset,
                                bytes.begin() + mod::signature_offset + mod::signature_bytes);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The two shapes exclude each other, since the second character is a C in one and a digit in
    // the other: 5CHN is the first, 12CH the second.
    const bool one_digit = digit(signature[0]) && signature.substr(1) == "CHN";
    const bool two_digits =
        digit(signature[0]) && digit(signature[1]) && signature.substr(2) == "CH";
    // The number is cut from the signature itself: 12CH gives "a 12-channel module (12CH)".
    if (one_digit || two_digits)
        throw NotPlayable("a " + signature.substr(0, two_digits ? 2 : 1) + "-channel module (" +
                          signature + "); the player reads " + forms_read());
}

// `s` counts from 0, while the song's cells and the messages count samples from 1. Nothing is
// checked here: the caller must know that the file holds the header.
const std::uint8_t* sample_header(const std::vector<std::uint8_t>& bytes, int s) {
    return bytes.data() + mod::sample_headers_offset + s * mod::sample_header_bytes;
}

// Without a signature nothing says that a file is a module, so the header
// must read as one: a song length within the order table, pattern numbers
// and volumes in their ranges.
bool reads_as_15_sample_module(const std::vector<std::uint8_t>& bytes) {
    // check_module has already refused files shorter than a 15-sample header, so these reads need
    // no size check.
    const std::uint8_t* song = bytes.data() + mod::song_offset(mod::old_form_samples);
    const std::uint8_t length = song[mod::song_length_at];
    if (length == 0 || length > mod::order_positions) return false;
    // The whole table is tested, not only the positions within the song's length, because
    // mod::pattern_count is later given the table without that length.
    for (int i = 0; i < mod::order_positions; ++i)
        if (song[mod::order_table_at + i] >= mod::order_positions) return false;
    for (int s = 0; s < mod::old_form_samples; ++s) {
        const std::uint8_t* header = sample_header(bytes, s);
        // Extra bits in the finetune byte speak against a module here; with a signature they are
        // merely masked off in check_module.
        if (header[mod::sample_field::volume] > mod::full_volume ||
            header[mod::sample_field::finetune] > mod::finetune_mask)
            return false;
    }
    return true;
}

// Why no note of the song can sound, or empty when one can. A note plays the
// sample its cell names, or else the one its channel took last: any that the
// channel takes in the song, since the order of play is not followed here.
std::string silence(const std::vector<std::uint8_t>& bytes, const ModuleFacts& facts) {
    const int sample_count = static_cast<int>(facts.samples.size());
    // The pattern reads below are unchecked, so this may run only once check_module has found the
    // patterns complete.
    const std::uint8_t* song = bytes.data() + mod::song_offset(sample_count);
    const std::uint8_t* patterns =
        bytes.data() + mod::header_bytes(sample_count == mod::max_samples);
    bool any_note = false;
    // Two marks for each channel, compared after the walk: a note that names no sample, and a
    // sample with sound that the channel takes at some point.
    bool note_without_sample[mod::max_channels] = {};
    bool takes_a_sound[mod::max_channels] = {};
    for (int position = 0; position < facts.song_length; ++position) {
        const std::uint8_t* pattern = patterns + std::size_t{song[mod::order_table_at + position]} *
                                                     mod::pattern_bytes(facts.channels);
        for (int cell_index = 0; cell_index < mod::rows_per_pattern * facts.channels;
             ++cell_index) {
            const std::uint8_t* cell = pattern + cell_index * mod::cell_bytes;
            // Cells lie row by row, so the remainder is the channel: with 4 channels, cell 6 is
            // row 1, channel 2.
            const int channel = cell_index % facts.channels;
            const mod::Cell fields = mod::read_cell(cell);
            const int sample = fields.sample;
            const int period = fields.period;
            // A number without a header is no sample.
            const bool names_one = sample != 0 && sample <= sample_count;
            // `names_one` is tested first, since sample 0 would index before the first entry.
            // sounding_bytes takes a length in words, hence the halving.
            const bool sounds =
                names_one && mod::sounding_bytes(facts.samples[sample - 1].length_bytes / 2) != 0;
            // Marked before the period is looked at, because a cell without a note can still give
            // its channel the sample that a later note plays.
            if (sounds) takes_a_sound[channel] = true;
            if (period == 0) continue;
            any_note = true;
            if (sounds) return {};
            // A note that names a sample without sound marks nothing: that sample is the one it
            // plays, so it is silent whatever else the channel takes.
            if (!names_one) note_without_sample[channel] = true;
        }
    }
    // Either order counts. A bare note in row 0 and a sounding sample taken in row 8 of the same
    // channel are enough to report no silence, though the note comes first.
    for (int c = 0; c < facts.channels; ++c)
        if (note_without_sample[c] && takes_a_sound[c]) return {};
    return any_note ? "no note of the song has a sample with sound" : "the song has no notes";
}

std::string byte_count(std::size_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

ModuleFacts check_module(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) throw NotPlayable("empty file");
    // Comes before the length test, so that a short archive or foreign module is named for what it
    // is, not called too short.
    for (const ForeignSignature& f : foreign_signatures)
        if (has_text_at(bytes, f.offset, f.text)) throw NotPlayable(std::string(f.format));
    refuse_other_channel_counts(bytes);
    if (bytes.size() < mod::header_15_bytes)
        throw NotPlayable("too short for a module header (" + byte_count(bytes.size()) +
                          ", a module's header takes at least " +
                          std::to_string(mod::header_15_bytes) + ")");

    ModuleFacts facts;
    // Null both for a file too short to hold a signature and for an unknown one; from here on null
    // stands for the 15-sample form, which then has to prove itself by its header.
    const mod::Form* form = bytes.size() >= mod::header_31_bytes
                                ? mod::signed_form(bytes.data() + mod::signature_offset)
                                : nullptr;
    const bool has_31_samples = form != nullptr;
    if (!has_31_samples && !reads_as_15_sample_module(bytes))
        throw NotPlayable("not a module: no signature the player knows, and no 15-sample header");
    facts.form = has_31_samples ? form->signature : "15-sample";
    facts.channels = (has_31_samples ? *form : mod::old_form).channels;
    const int sample_count = mod::sample_count(has_31_samples);
    const std::size_t header_bytes = mod::header_bytes(has_31_samples);

    facts.title = text_field(bytes.data(), mod::title_bytes);
    const std::uint8_t* song = bytes.data() + mod::song_offset(sample_count);
    // For a module with a signature the length byte has had no range check so far, so it goes
    // through played_song_length before anything counts with it.
    facts.song_length = mod::played_song_length(song[mod::song_length_at]);
    facts.patterns = mod::pattern_count(song + mod::order_table_at);
    // Empty samples hold no sound, but their bytes are still there.
    std::uint64_t sample_bytes = 0, sound_bytes = 0;
    for (int s = 0; s < sample_count; ++s) {
        const std::uint8_t* header = sample_header(bytes, s);
        ModuleSample sample;
        sample.name = text_field(header + mod::sample_field::name, mod::sample_field::name_bytes);
        const std::uint16_t words = mod::big_endian_word(header + mod::sample_field::length);
        // The header counts two-byte words, so the largest value, 65535, gives 131070 bytes, more
        // than 16 bits hold.
        sample.length_bytes = 2u * words;
        const int finetune = header[mod::sample_field::finetune] & mod::finetune_mask;
        // Four bits in two's complement: 7 stays 7, 8 becomes -8 and 15 becomes -1.
        sample.finetune = finetune < 8 ? finetune : finetune - 16;
        sample.volume = header[mod::sample_field::volume];
        const mod::Loop loop = mod::sample_loop(header, has_31_samples, sample.length_bytes);
        // A length up to no_loop_bytes means that the sample does not loop, and its loop fields
        // then keep their initial values.
        if (loop.length > mod::no_loop_bytes) {
            sample.loop_start_bytes = loop.start;
            sample.loop_length_bytes = loop.length;
        }
        // This sum is the room all samples take in the file and tells where it should end; the
        // next counts only what can sound and tells whether there is anything to play.
        sample_bytes += sample.length_bytes;
        sound_bytes += mod::sounding_bytes(words);
        facts.samples.push_back(sample);
    }
    if (sound_bytes == 0) throw NotPlayable("its samples hold no data");

    const std::uint64_t pattern_bytes =
        std::uint64_t{mod::pattern_bytes(facts.channels)} * facts.patterns;
    // The samples follow the last pattern directly, so this is where their data begins.
    const std::uint64_t samples_from = header_bytes + pattern_bytes;
    if (bytes.size() <= samples_from) {
        // The division counts the whole patterns present, which is also the number, from 0, of the
        // one cut: two and a half patterns after the header give pattern 2. The subtraction cannot
        // wrap, since the header's size was tested above.
        if (bytes.size() < samples_from)
            throw NotPlayable(
                "no sample data: the file ends inside pattern " +
                std::to_string((bytes.size() - header_bytes) / mod::pattern_bytes(facts.channels)) +
                " of " + std::to_string(facts.patterns));
        throw NotPlayable("no sample data: the file ends after its patterns");
    }
    // At least one byte of sample data is there by now, so a missing end is reported as damage and
    // the module still plays.
    if (bytes.size() < samples_from + sample_bytes) {
        std::uint64_t at = samples_from;
        int first_cut = 0, cut = 0;
        for (int s = 0; s < sample_count; ++s) {
            const std::uint32_t length = facts.samples[s].length_bytes;
            const bool sounds = mod::sounding_bytes(length / 2) != 0;
            // `cut` grows only for sounding samples that run past the end, and the first of them
            // sets `first_cut`, counted from 1. With 100 bytes of data for sounding samples of 60,
            // 80 and 40, sample 2 ends at 140 and sample 3 at 180: "80 bytes short: 2 samples from
            // sample 2 on are cut short or missing".
            if (sounds && at + length > bytes.size() && cut++ == 0) first_cut = s + 1;
            // Moves on for silent samples too, since their bytes also lie in the file.
            at += length;
        }
        facts.damage = "the file ends " + byte_count(samples_from + sample_bytes - bytes.size()) +
                       " short: " + std::to_string(cut) + (cut == 1 ? " sample" : " samples") +
                       " from sample " + std::to_string(first_cut) + " on " +
                       (cut == 1 ? "is" : "are") + " cut short or missing";
    }
    // Comes last, as it needs the channels, song length and samples filled in above.
    facts.silence = silence(bytes, facts);
    return facts;
}

}  // namespace host
