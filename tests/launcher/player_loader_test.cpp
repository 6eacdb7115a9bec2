// load_module: the two forms, the sample upload, the loop clamp, the pan
// positions, the failures, and files that promise more than they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/launcher/player_harness.h"

using namespace test_support;

namespace {

// A step of 13 runs through all 256 byte values before repeating, so data that is shifted or comes
// from the wrong sample shows up.
std::vector<std::uint8_t> ramp(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return data;
}

// The bytes that reached card memory, by address.
std::vector<std::uint8_t> card_bytes(const PlayerHarness& run, std::uint32_t from, std::size_t n) {
    // Addresses that were not written read as 0, and where one was written twice the later value
    // counts.
    std::vector<std::uint8_t> bytes(n, 0);
    for (const DramWrite& w : run.dram)
        if (w.address >= from && w.address < from + n) bytes[w.address - from] = w.value;
    return bytes;
}

// The values keep the order in which they were written, over the whole life of the harness unless
// the test clears the log.
std::vector<std::uint16_t> pan_writes(const PlayerHarness& run) {
    std::vector<std::uint16_t> pans;
    for (const Gf1Access& a : run.gf1)
        if (a.write && a.reg == reg::pan_position) pans.push_back(a.value);
    return pans;
}

}  // namespace

// The signature is case-sensitive: m.k. is not recognised, so such a file is read as the 15-sample
// form, just like one without a signature.
TEST(Loader, RecognisesTheSignaturesInOrder) {
    const struct {
        const char* signature;
        int channels;
        int master_volume;
        int has_31_samples;
    } cases[] = {{"M.K.", 4, 64, 1}, {"FLT4", 4, 64, 1}, {"6CHN", 6, 48, 1}, {"8CHN", 8, 64, 1},
                 {"OCTA", 8, 64, 1}, {"m.k.", 4, 64, 0}, {"", 4, 64, 0}};
    for (const auto& c : cases) {
        PlayerHarness run(ModuleBuilder(c.signature, c.channels));
        EXPECT_EQ(run.result.error, 0);
        EXPECT_FALSE(run.result.carry);
        EXPECT_EQ(player.channel_count, c.channels) << c.signature;
        EXPECT_EQ(player.master_volume, c.master_volume) << c.signature;
        EXPECT_EQ(player.has_31_samples, c.has_31_samples) << c.signature;
    }
}

// The loader stores lengths in bytes, so 50 words become 100. The volume of 70 is kept as read;
// the limit of 63 applies when a note plays.
TEST(Loader, ReadsTheSongAndTheFifteenSampleForm) {
    ModuleBuilder m("", 4);
    m.song({2, 0, 1}, 1)
        .sample(15,
                {.words = 50, .finetune = 9, .volume = 70, .loop_start = 10, .loop_length = 40});
    PlayerHarness run(m);
    EXPECT_EQ(player.song_length, 3);
    EXPECT_EQ(player.restart_position, 1);
    EXPECT_EQ(player.order_table[0], 2);
    EXPECT_EQ(player.sample_length[14], 100);
    EXPECT_EQ(player.sample_finetune[14], 9);
    EXPECT_EQ(player.sample_volume[14], 70);
    // The loop start counts bytes in this form, the loop length words.
    EXPECT_EQ(player.sample_loop_start[14], 10);
    EXPECT_EQ(player.sample_loop_length[14], 80);
}

// The cases are in words, the results in bytes. A loop from 20 of length 28 would end at 48 in a
// sample of 40, so its length becomes 20. A loop starting at or past the end is dropped, with
// start and length both 0.
TEST(Loader, ClampsTheLoopToTheSample) {
    const struct {
        std::uint16_t words, loop_start, loop_length;
        int start, length;
    } cases[] = {{20, 10, 14, 20, 20}, {20, 2, 5, 4, 10}, {20, 30, 4, 0, 0}, {20, 20, 1, 0, 0}};
    for (const auto& c : cases) {
        ModuleBuilder m;
        m.sample(1, {.words = c.words, .loop_start = c.loop_start, .loop_length = c.loop_length});
        PlayerHarness run(m);
        EXPECT_EQ(player.sample_length[0], 40);
        EXPECT_EQ(player.sample_loop_start[0], c.start) << c.loop_start;
        EXPECT_EQ(player.sample_loop_length[0], c.length) << c.loop_start;
    }
}

// The last byte of a sample is uploaded twice, so 776 bytes take up 777 and the second sample
// starts at 777.
TEST(Loader, UploadsEachSampleOneBytePastTheLastOnesCopy) {
    const auto first = ramp(776, 1);
    const auto second = ramp(1070, 2);
    ModuleBuilder m;
    m.sample(1, {.words = 388}, first).sample(2, {.words = 535}, second);
    PlayerHarness run(m);
    EXPECT_EQ(player.sample_address[0], 0u);
    EXPECT_EQ(player.sample_address[1], 777u);
    EXPECT_EQ(player.dram_next, 777u + 1071u);
    // The count of writes equals the memory used, so each byte is sent once.
    EXPECT_EQ(run.dram.size(), 777u + 1071u);
    auto expected = first;
    expected.push_back(first.back());
    EXPECT_EQ(card_bytes(run, 0, 777), expected);
    expected = second;
    expected.push_back(second.back());
    EXPECT_EQ(card_bytes(run, 777, 1071), expected);
}

// Samples of one or two words count as empty and take no card memory, so sample 3 lands at address
// 0. Their 2 + 4 bytes must still be skipped in the file, or sample 3 would start with them.
TEST(Loader, EmptySamplesUploadNothingAndKeepTheFilePosition) {
    const auto third = ramp(100, 3);
    ModuleBuilder m;
    m.sample(1, {.words = 1}).sample(2, {.words = 2}).sample(3, {.words = 50}, third);
    PlayerHarness run(m);
    EXPECT_EQ(player.sample_length[0], 0);
    EXPECT_EQ(player.sample_length[1], 0);
    EXPECT_EQ(player.sample_address[2], 0u);
    EXPECT_EQ(card_bytes(run, 0, 100), third);
}

// Of 80000 bytes 65534 are kept, and the loop from 60000 shrinks to the 5534 left. With the
// repeated last byte the next sample starts at 65535. The loader must also pass over the 14466
// bytes it dropped.
TEST(Loader, SamplesOfMoreThan65534BytesAreCutAndTheNextOneStillFound) {
    const auto big = ramp(80000, 4);
    const auto after = ramp(20, 5);
    ModuleBuilder m;
    m.sample(1, {.words = 40000, .loop_start = 30000, .loop_length = 10000}, big)
        .sample(2, {.words = 10}, after);
    PlayerHarness run(m);
    EXPECT_EQ(player.sample_length[0], 65534);
    EXPECT_EQ(player.sample_loop_start[0], 60000);
    EXPECT_EQ(player.sample_loop_length[0], 5534);
    EXPECT_EQ(player.sample_address[1], 65535u);
    EXPECT_EQ(card_bytes(run, 65535, 20), after);
}

TEST(Loader, SamplesBeyondTheCardsMemoryAreCut) {
    ModuleBuilder m;
    for (int s = 1; s <= 31; ++s) m.sample(s, {.words = 32767});
    // Loading waits until the log is off, since filling the card would otherwise record about a
    // million writes.
    PlayerHarness run(m, false);
    run.log_dram = false;
    run.result = load_module(PlayerHarness::file_name);
    EXPECT_EQ(run.result.error, 0);
    std::uint32_t end = 0;
    for (int s = 0; s < 31; ++s) {
        // Empty samples take no space, so only the others have to follow each other without a gap.
        if (player.sample_length[s] == 0) continue;
        EXPECT_EQ(player.sample_address[s], end) << s;
        end += player.sample_length[s] + 1u;
    }
    EXPECT_EQ(player.dram_next, end);
    EXPECT_LE(end, 1u << 20);
    EXPECT_EQ(player.sample_length[15], 65534);
    // Sixteen full samples take 16 * 65535 = 1048560 of 1048576 bytes. Of the 16 left one goes to
    // the repeated last byte, so the next sample gets 15 and those after it nothing. This is no
    // error.
    EXPECT_EQ(player.sample_length[16], (1u << 20) - 16 * 65535u - 1);
    EXPECT_EQ(player.sample_length[17], 0);
}

TEST(Loader, MissingBytesOfAShortFileReadAsZero) {
    const auto data = ramp(200, 6);
    ModuleBuilder m;
    m.sample(1, {.words = 100}, data)
        .cell(0, 63, 3, {.sample = 1, .period = c2, .effect = effect_set_volume, .param = 5});
    auto bytes = m.bytes();
    PlayerHarness run(ModuleBuilder{}, false);
    // Garbage where the pattern block will go.
    const auto block = static_cast<std::uint16_t>(platform::dos_allocate(0x4000).value);
    for (std::uint16_t piece = 0; piece < 4; ++piece)
        std::memset(platform::memory(static_cast<std::uint16_t>(block + piece * 0x1000)), 0xAA,
                    0x10000);
    platform::dos_free(block);
    // Cut in the sample data, in the patterns, and in the header (which makes
    // it a 15-sample module with nothing in it).
    for (std::size_t cut : {1084u + 1024u + 50u, 1084u + 500u, 1084u, 700u, 10u}) {
        // The cuts go from long to short, so resize only drops bytes and what remains is still the
        // original module.
        bytes.resize(cut);
        std::ofstream(run.folder.path() / PlayerHarness::file_name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(cut));
        run.dram.clear();
        // The player starts empty for each cut, so values left by the load before cannot pass for
        // new ones.
        player = PlayerData{};
        run.result = load_module(PlayerHarness::file_name);
        EXPECT_EQ(run.result.error, 0) << cut;
        const std::uint8_t* patterns = platform::memory(player.pattern_memory);
        if (cut < 1084) {
            EXPECT_EQ(player.has_31_samples, 0);
            // In the 15-sample form the song length is at 20 + 15 * 30 = 470. In the 700-byte file
            // that is the blank start of the sixteenth sample header; the 10-byte file does not
            // reach it.
            EXPECT_EQ(player.song_length, 0);
            EXPECT_EQ(patterns[0], 0);
            continue;
        }
        // Checking starts where the file ended: at byte 500 of the pattern for a cut at 1584, and
        // at 0 for 1084. With the longest file the pattern is whole and the loop does not run.
        for (std::size_t i = cut - 1084; i < 1024; ++i)
            ASSERT_EQ(patterns[i], 0) << cut << " " << i;
        if (cut > 1084 + 1024) {
            auto expected = std::vector<std::uint8_t>(data.begin(), data.begin() + 50);
            expected.resize(200, 0);
            EXPECT_EQ(card_bytes(run, 0, 200), expected);
        }
    }
}

// 1 is left and 14 right. The group of four repeats, so six channels end on the first two of a
// second group.
TEST(Loader, PanPositionsGoLeftRightRightLeft) {
    const struct {
        const char* signature;
        int channels;
        std::vector<std::uint16_t> pans;
    } cases[] = {{"M.K.", 4, {1, 14, 14, 1}},
                 {"6CHN", 6, {1, 14, 14, 1, 1, 14}},
                 {"8CHN", 8, {1, 14, 14, 1, 1, 14, 14, 1}}};
    for (const auto& c : cases) {
        PlayerHarness run(ModuleBuilder(c.signature, c.channels));
        EXPECT_EQ(pan_writes(run), c.pans) << c.signature;
    }
}

TEST(LoaderFailures, AFileThatCannotBeOpened) {
    PlayerHarness run(ModuleBuilder{}, false);
    // The constructor has already set up the card; clearing the log leaves only what the failing
    // load does, which must be nothing.
    run.gf1.clear();
    const LoadResult result = load_module("NOFILE.MOD");
    EXPECT_EQ(result.error, 1);
    EXPECT_TRUE(result.carry);
    EXPECT_EQ(player.load_error, 1);
    EXPECT_TRUE(run.gf1.empty());
}

TEST(LoaderFailures, NoMemoryForThePatternsOrTheStagingBuffer) {
    // The pattern needs 1024 / 16 = 64 paragraphs. 10 are too few for it. The second case leaves
    // room for it and for the one-paragraph header DOS puts before a block, but the remaining 100
    // are too few for the staging buffer.
    const struct { std::uint16_t paragraphs_left; } cases[] = {{10}, {64 + 1 + 100}};
    for (const auto& c : cases) {
        ModuleBuilder m;
        m.sample(1, {.words = 100}).cell(0, 0, 0, {.sample = 1, .period = c2});
        PlayerHarness run(m, false);
        // A request for FFFFh paragraphs is bound to be refused, and DOS then reports the largest
        // free block. Taking all but paragraphs_left of it leaves the loader just that much.
        const auto refused = platform::dos_allocate(0xFFFF);
        ASSERT_TRUE(refused.carry);
        ASSERT_FALSE(
            platform::dos_allocate(static_cast<std::uint16_t>(refused.extra - c.paragraphs_left))
                .carry);
        run.result = load_module(PlayerHarness::file_name);
        EXPECT_EQ(run.result.error, 3);
        EXPECT_TRUE(run.result.carry);
        EXPECT_EQ(player.load_error, 3);
        EXPECT_TRUE(run.dram.empty());
        // Unlike with a missing file, the card has been touched by now: the pan positions are set
        // although the load fails.
        EXPECT_EQ(pan_writes(run), (std::vector<std::uint16_t>{1, 14, 14, 1}));
        // The file was closed: its handle is free again.
        const auto reopened = platform::dos_open(PlayerHarness::file_name, 0);
        // Handles 0 to 4 are the standard DOS devices, so 5 is the first free one; a file left
        // open would push this to 6.
        EXPECT_EQ(reopened.value, 5u);
    }
}
