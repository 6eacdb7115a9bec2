// The WAV file: its header and sizes, its data, and no partial files.
#include "host/outputs/wav_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/support.h"

namespace {

// A missing file gives an empty vector, so the size checks catch it.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened before its shift, since 128 << 24 does not fit a signed int. The
    // lower three bytes fit after promotion.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
std::uint16_t get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavWriter, WritesAStereo16BitFileWithRightSizes) {
    test_support::TempFolder folder;
    const auto path = folder.path() / "sound.wav";
    std::vector<std::int16_t> frames;
    for (int i = 0; i < 1000; ++i) {
        // Left runs from -20000 to 16963 and right from 0 down to -999, so swapped channels or
        // lost signs would show.
        frames.push_back(static_cast<std::int16_t>(i * 37 - 20000));
        frames.push_back(static_cast<std::int16_t>(-i));
    }
    {
        host::WavWriter wav(path);
        wav.samples(frames.data(), 300, 48'000, 1);
        // The pointer moves by 600 values because the first 300 frames hold two each. 96,000 / 2
        // is 48,000 again, so the rate is compared as a fraction and not by its numerator.
        wav.samples(frames.data() + 600, 700, 96'000, 2);
        EXPECT_EQ(wav.frames(), 1000u);
        wav.finish();
    }
    const auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 44u + 4000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8-byte start: 4044 - 8 = 4036.
    EXPECT_EQ(get32(bytes, 4), 36u + 4000u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(get32(bytes, 16), 16u);
    EXPECT_EQ(get16(bytes, 20), 1);  // PCM
    EXPECT_EQ(get16(bytes, 22), 2);
    EXPECT_EQ(get32(bytes, 24), 48'000u);
    // Bytes a second: 48,000 frames of 4 bytes, two channels of two bytes each.
    EXPECT_EQ(get32(bytes, 28), 192'000u);
    EXPECT_EQ(get16(bytes, 32), 4);
    EXPECT_EQ(get16(bytes, 34), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(get32(bytes, 40), 4000u);
    // Samples follow the 44-byte header at two bytes each, so value 3, the right side of frame 1,
    // is at byte 50.
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(static_cast<std::int16_t>(get16(bytes, 44 + 2 * i)), frames[i]) << i;
    EXPECT_EQ(folder.files(), std::vector<std::string>{"sound.wav"});
}

TEST(WavWriter, NothingAppearsUnderTheNameUntilFinished) {
    test_support::TempFolder folder;
    const auto path = folder.path() / "sound.wav";
    {
        host::WavWriter wav(path);
        const std::int16_t frame[2] = {1, 2};
        wav.samples(frame, 1, 48'000, 1);
        EXPECT_TRUE(folder.files().empty()) << "the file has no name until it is complete";
    }
    // The writer was destroyed without finish(), and that must discard the data instead of leaving
    // a cut-off file.
    EXPECT_TRUE(folder.files().empty());
}

TEST(WavWriter, KeepsItsOwnRate) {
    test_support::TempFolder folder;
    host::WavWriter wav(folder.path() / "card.wav", 30'870);
    const std::int16_t frame[2] = {1, 2};
    // 617,400 / 20 is 30,870, the rate given to the constructor. With 14 it is 44,100, which must
    // throw, and the writer must still be able to finish afterwards.
    wav.samples(frame, 1, 617'400, 20);
    EXPECT_THROW(wav.samples(frame, 1, 617'400, 14), std::invalid_argument);
    wav.finish();
    EXPECT_EQ(get32(read_file(folder.path() / "card.wav"), 24), 30'870u);
}

TEST(WavWriter, FolderThatCannotBeWrittenIsAnError) {
    test_support::TempFolder folder;
    // The error has to come from the constructor, before any sound is produced for a file that
    // could not be kept.
    EXPECT_THROW(host::WavWriter(folder.path() / "missing" / "sound.wav"), host::OutputError);
}

}  // namespace
