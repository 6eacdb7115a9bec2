// The shipped song, checked as a file, against its generator, and in two
// independent module players (openmpt123 and xmp), so that it is a valid
// module anywhere and not just in ours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Checks the module at three levels: its bytes, its origin and its sound. The byte test parses
// header, samples and pattern cells directly; the generator test rebuilds the file and compares.
// The player tests render WAV files into a temporary folder, load them with read_wav and measure
// peaks, RMS level or correlation. Tests that need an outside program look it up with find_program
// and skip when it is absent, so a pass on a bare machine covers only the byte test.
constexpr std::size_t header_bytes = 1084;
// 64 rows of 4 channels with 4 bytes a cell, 1,024 bytes in all.
constexpr std::size_t pattern_bytes = 64 * 4 * 4;
constexpr double min_loop_seconds = 85.0;

// A file that cannot be opened gives an empty vector, not an error, so callers that index the
// result check its size first.
Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The source tree, from this file's own place in it (tests/assets/).
fs::path source_tree() {
    // Drops the file name, then assets, then tests. If the compiler was given a relative path, the
    // result holds only from the same working directory.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

fs::path song_path() {
    return source_tree() / "assets" / "late_again.mod";
}

// MOD files store words high byte first: 0x03, 0x58 reads as 856. at() throws when the word runs
// past the end.
unsigned big16(const Bytes& b, std::size_t at) {
    return b.at(at) << 8 | b.at(at + 1);
}

// The program's full path from PATH, or empty when it is not installed.
fs::path find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH gives no folders, so the search ends with the empty path. An empty entry
    // between colons leaves the bare name, which is looked up in the working directory.
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// left and right grow together, one entry each per frame, so the length of left stands for both. A
// rate of 0 marks a file that was not read, and seconds() then gives 0 instead of dividing by it.
struct Sound {
    int rate_hz = 0;
    std::vector<std::int16_t> left, right;
    double seconds() const { return rate_hz ? double(left.size()) / rate_hz : 0.0; }
};

// 16-bit stereo PCM WAV.
Sound read_wav(const fs::path& path) {
    const Bytes b = read_file(path);
    auto le16 = [&](std::size_t at) { return unsigned(b.at(at) | b.at(at + 1) << 8); };
    auto le32 = [&](std::size_t at) { return le16(at) | le16(at + 2) << 16; };
    Sound sound;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return sound;
    unsigned channels = 0, bits = 0;
    // Walks the RIFF chunks, skipping unknown ones. The fmt chunk has to come before data: until
    // it is read, channels and bits are 0 and the samples are passed over.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 4));
        const std::size_t size = le32(at + 4);
        if (id == "fmt ") {
            channels = le16(at + 10);
            sound.rate_hz = int(le32(at + 12));
            bits = le16(at + 22);
        } else if (id == "data" && channels == 2 && bits == 16) {
            // A data size larger than the file is cut to what is there, and the loop below drops
            // an incomplete last frame.
            const std::size_t end = std::min(b.size(), at + 8 + size);
            for (std::size_t i = at + 8; i + 4 <= end; i += 4) {
                sound.left.push_back(std::int16_t(le16(i)));
                sound.right.push_back(std::int16_t(le16(i + 2)));
            }
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // at 12 puts the next at 26.
        at += 8 + size + (size & 1);
    }
    return sound;
}

// Divides by count even when the samples run out earlier, so a short signal reads as quieter.
// count must not be 0.
double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

double correlation(const std::vector<std::int16_t>& a, std::size_t a_from,
                   const std::vector<std::int16_t>& b, std::size_t b_from, std::size_t count) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < count && a_from + i < a.size() && b_from + i < b.size(); ++i) {
        const double x = a[a_from + i], y = b[b_from + i];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(Song, IsAFourChannelModuleThatFitsItsCount) {
    const Bytes song = read_file(song_path());
    ASSERT_GE(song.size(), header_bytes);
    EXPECT_LE(song.size(), 0xFFFFu);
    EXPECT_EQ(std::string(song.begin() + 1080, song.begin() + 1084), "M.K.");

    const unsigned length = song[950], restart = song[951];
    ASSERT_GE(length, 1u);
    ASSERT_LE(length, 128u);
    EXPECT_LT(restart, length);
    // Patterns are numbered from 0, so the highest entry plus one is the count: 12 means 13
    // patterns. All 128 entries are scanned, also those past the song length, because the stored
    // patterns run up to the highest number in the table.
    const unsigned patterns = 1u + *std::max_element(song.begin() + 952, song.begin() + 1080);

    std::size_t sample_bytes = 0;
    std::vector<bool> present(32, false);
    for (unsigned s = 1; s <= 31; ++s) {
        // Sample headers of 30 bytes follow the 20-byte title: sample 1 is at 20 and sample 31 at
        // 920, ending at 950, where the song length is.
        const std::size_t h = 20 + (s - 1) * 30;
        const unsigned words = big16(song, h + 22), loop_start = big16(song, h + 26),
                       loop_words = big16(song, h + 28);
        SCOPED_TRACE("sample " + std::to_string(s));
        EXPECT_LE(song[h + 25], 64);
        // Lengths and loop points are in 2-byte words. A loop length of 1 means no loop, so only
        // longer ones must lie inside the sample.
        if (loop_words > 1) {
            EXPECT_LE(loop_start + loop_words, words);
        }
        present[s] = words > 2;
        sample_bytes += 2u * words;
    }
    // Exact equality catches both a truncated file and stray bytes at the end.
    EXPECT_EQ(song.size(), header_bytes + patterns * pattern_bytes + sample_bytes);

    // Three octaves of twelve notes; the period halves with each octave, as in 856, 428, 214.
    const std::vector<unsigned> periods = {
        856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
        302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
    for (std::size_t at = header_bytes; at < header_bytes + patterns * pattern_bytes; at += 4) {
        // The sample number is split over two bytes around the period. A cell starting 0x13 0x58
        // 0x40 has sample 0x10 + 4 = 20 and period 0x358 = 856.
        const unsigned sample = (song[at] & 0xF0u) | song[at + 2] >> 4;
        const unsigned period = (song[at] & 0x0Fu) << 8 | song[at + 1];
        SCOPED_TRACE("cell at byte " + std::to_string(at));
        if (period != 0) {
            EXPECT_NE(std::find(periods.begin(), periods.end(), period), periods.end());
        }
        if (sample != 0) {
            EXPECT_TRUE(present[sample]);
            EXPECT_NE(period, 0u) << "a sample without a note swaps the playing sample";
        }
    }
}

TEST(Song, IsWhatItsGeneratorMakes) {
    const fs::path python = find_program("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not installed";
    test_support::TempFolder folder;
    const fs::path made = folder.path() / "made.mod";
    const auto result = test_support::run(
        python, {(source_tree() / "tools" / "song" / "make_song.py").string(), made.string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // Compared inside EXPECT_TRUE so that a mismatch prints the message below and not the bytes.
    EXPECT_TRUE(read_file(made) == read_file(song_path()))
        << "assets/late_again.mod is not what tools/song/make_song.py makes now";
}

TEST(Song, PlaysInOpenmpt123LoudButUnclipped) {
    const fs::path openmpt = find_program("openmpt123");
    if (openmpt.empty()) GTEST_SKIP() << "openmpt123 is not installed";
    test_support::TempFolder folder;
    const fs::path wav = folder.path() / "song.wav";
    // --no-float asks for integer samples; read_wav keeps only 16-bit stereo.
    const auto result = test_support::run(openmpt, {"--batch", "--quiet", "--no-float", "--force",
                                                    "-o", wav.string(), song_path().string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;

    const Sound sound = read_wav(wav);
    ASSERT_GT(sound.rate_hz, 0);
    EXPECT_GE(sound.seconds(), min_loop_seconds);
    for (const auto* side : {&sound.left, &sound.right}) {
        const auto [low, high] = std::minmax_element(side->begin(), side->end());
        EXPECT_GT(*low, -32768);
        EXPECT_LT(*high, 32767);
        // Widened to int before negating, since -(-32768) does not fit in 16 bits.
        EXPECT_GT(std::max(-int(*low), int(*high)), 8000);
    }
    // Never a silent second, on either side.
    const auto second = std::size_t(sound.rate_hz);
    for (std::size_t from = 0; from + second <= sound.left.size(); from += second) {
        SCOPED_TRACE("second " + std::to_string(from / second));
        EXPECT_GT(rms(sound.left, from, second), 100.0);
        EXPECT_GT(rms(sound.right, from, second), 100.0);
    }
}

// The listening gain: over the song's first minute modplay's render is as
// loud as openmpt123's default one (RMS within 1 dB), and does not clip.
TEST(Song, PlaysAsLoudInModplayAsInOpenmpt123) {
    const fs::path openmpt = find_program("openmpt123");
    if (openmpt.empty()) GTEST_SKIP() << "openmpt123 is not installed";
    test_support::TempFolder folder;
    const fs::path theirs = folder.path() / "openmpt.wav", ours = folder.path() / "modplay.wav";
    const auto rendered =
        test_support::run(openmpt, {"--batch", "--quiet", "--no-float", "--force", "--end-time",
                                    "60", "-o", theirs.string(), song_path().string()});
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
    const auto played = test_support::run(
        test_support::bin_folder() / "modplay",
        {song_path().string(), "--seconds", "60", "--quiet", "--wav", ours.string()});
    ASSERT_EQ(played.exit_code, 0) << played.err;
    // Averages the power of both sides, then gives dB relative to full scale: 8192 RMS on each
    // side is 20 log10(0.25), about -12 dB.
    auto level_db = [](const Sound& sound) {
        const std::size_t minute = std::min<std::size_t>(sound.left.size(), 60 * sound.rate_hz);
        const double left = rms(sound.left, 0, minute), right = rms(sound.right, 0, minute);
        return 20 * std::log10(std::sqrt((left * left + right * right) / 2) / 32768);
    };
    const Sound reference = read_wav(theirs), sound = read_wav(ours);
    ASSERT_GE(reference.seconds(), 59.0);
    ASSERT_GE(sound.seconds(), 59.0);
    EXPECT_NEAR(level_db(sound), level_db(reference), 1.0);
    for (const auto* side : {&sound.left, &sound.right}) {
        const auto [low, high] = std::minmax_element(side->begin(), side->end());
        EXPECT_GT(*low, -32768);
        EXPECT_LT(*high, 32767);
    }
}

// Renders the song once through, once from its restart position, and once looped. What the looped
// render plays right after the first pass must match the start of the restart render.
TEST(Song, LoopsBackToItsRestartPositionInXmp) {
    const fs::path xmp = find_program("xmp");
    if (xmp.empty()) GTEST_SKIP() << "xmp is not installed";
    const Bytes song = read_file(song_path());
    ASSERT_GT(song.size(), 951u);
    test_support::TempFolder folder;
    auto render = [&](const std::string& name, std::vector<std::string> options) {
        const fs::path wav = folder.path() / name;
        options.insert(options.begin(), {"--norc", "--nocmd", "--quiet", "-o", wav.string()});
        options.push_back(song_path().string());
        const auto result = test_support::run(xmp, options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return read_wav(wav);
    };
    const Sound once = render("once.wav", {});
    const Sound from_restart = render("restart.wav", {"-s", std::to_string(song[951])});
    // The looped render would not end by itself, so it gets a time limit: a pass of 100.2 s gives
    // 106 s, enough for the three seconds compared after the loop point.
    const auto seconds = int(std::ceil(once.seconds())) + 5;
    const Sound looped = render("looped.wav", {"-l", "-t", std::to_string(seconds)});
    ASSERT_GT(once.rate_hz, 0);

    EXPECT_GE(from_restart.seconds(), min_loop_seconds) << "the part that repeats is too short";
    const auto three_seconds = std::size_t(3 * once.rate_hz);
    EXPECT_GT(correlation(looped.left, once.left.size(), from_restart.left, 0, three_seconds),
              0.98);
    EXPECT_GT(correlation(looped.right, once.right.size(), from_restart.right, 0, three_seconds),
              0.98);
}

}  // namespace
