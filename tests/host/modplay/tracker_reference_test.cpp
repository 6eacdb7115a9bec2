// modplay's tracker rules beside openmpt123, a reference player of the
// trackers' modules: each small module is rendered by both, and the notes'
// onsets and pitches are compared. Skipped where openmpt123 is missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/player/effects.h"
#include "tests/launcher/module_builder.h"
#include "tests/support/support.h"

using namespace test_support;

namespace {

constexpr double rate_hz = 48'000;
constexpr double interrupt_seconds = 1193.0 / 1'193'182;
constexpr double pal_clock_hz = 3'546'895;
constexpr int samples_per_cycle = 16;  // of the test's sine

std::optional<std::filesystem::path> openmpt123() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path program = std::filesystem::path(folder) / "openmpt123";
        if (!folder.empty() && std::filesystem::exists(program)) return program;
    }
    return std::nullopt;
}

// The left side of a 16-bit PCM WAV file.
std::vector<double> left_side(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at]) |
                                          static_cast<std::uint8_t>(bytes[at + 1]) << 8);
    };
    auto dword = [&](std::size_t at) { return word(at) | word(at + 2) << 16; };
    std::size_t channels = 2;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = dword(at + 4);
        if (id == "fmt ") channels = word(at + 10);
        if (id == "data") {
            std::vector<double> left;
            for (std::size_t i = at + 8; i + 2 * channels <= at + 8 + size && i + 1 < bytes.size();
                 i += 2 * channels)
                left.push_back(static_cast<std::int16_t>(word(i)));
            return left;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

struct Render {
    std::vector<double> sound;
    std::vector<double> onsets;  // seconds, from the first
};

// Where the sound rises above a 20th of its peak after 8 ms below it.
std::vector<double> onsets_of(const std::vector<double>& sound) {
    double peak = 1;
    for (double v : sound) peak = std::max(peak, std::abs(v));
    std::vector<double> onsets;
    const auto quiet_needed = static_cast<std::size_t>(0.008 * rate_hz);
    std::size_t quiet = quiet_needed;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        if (std::abs(sound[i]) > peak / 20) {
            if (quiet >= quiet_needed) onsets.push_back(static_cast<double>(i) / rate_hz);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

// The frequency over [from, to) seconds: upward zero crossings, placed
// between samples by straight lines, counted over the time they span.
double frequency(const std::vector<double>& sound, double from, double to) {
    const auto first = static_cast<std::size_t>(from * rate_hz);
    const auto last = std::min(sound.size(), static_cast<std::size_t>(to * rate_hz));
    std::vector<double> crossings;
    for (std::size_t i = first + 1; i < last; ++i)
        if (sound[i - 1] < 0 && sound[i] >= 0)
            crossings.push_back(static_cast<double>(i - 1) -
                                sound[i - 1] / (sound[i] - sound[i - 1]));
    if (crossings.size() < 3) return 0;
    return static_cast<double>(crossings.size() - 1) * rate_hz /
           (crossings.back() - crossings.front());
}

double cents(double heard, double wanted) {
    return 1200 * std::log2(heard / wanted);
}

class TrackerReference : public ::testing::Test {
  protected:
    void SetUp() override {
        reference_ = openmpt123();
        if (!reference_) GTEST_SKIP() << "openmpt123 is not installed";
    }

    // Renders the module with modplay and with openmpt123.
    std::pair<Render, Render> render(const ModuleBuilder& module, const std::string& name) {
        const std::filesystem::path file = folder_.path() / (name + ".mod");
        module.write(file);
        const std::filesystem::path ours = folder_.path() / (name + "_modplay.wav");
        const std::filesystem::path theirs = folder_.path() / (name + "_openmpt.wav");
        const RunResult played =
            run(bin_folder() / "modplay", {"-q", "--wav", ours.string(), file.string()});
        EXPECT_EQ(played.exit_code, 0) << played.err;
        const RunResult reference =
            run(*reference_, {"-q", "--batch", "--no-float", "--samplerate", "48000", "--force",
                              "-o", theirs.string(), file.string()});
        EXPECT_EQ(reference.exit_code, 0) << reference.err;
        return {analysed(ours), analysed(theirs)};
    }

    static Render analysed(const std::filesystem::path& file) {
        Render r{left_side(file), {}};
        r.onsets = onsets_of(r.sound);
        const double first = r.onsets.empty() ? 0 : r.onsets.front();
        for (double& t : r.onsets) t -= first;
        return r;
    }

    // The two renders' notes start together, within an interrupt and the
    // half millisecond that the card's ramps and the reference's differ by.
    static void expect_same_onsets(const Render& ours, const Render& theirs, std::size_t notes) {
        ASSERT_EQ(ours.onsets.size(), notes);
        ASSERT_EQ(theirs.onsets.size(), notes);
        for (std::size_t i = 0; i < notes; ++i)
            EXPECT_NEAR(ours.onsets[i], theirs.onsets[i], interrupt_seconds + 0.0005)
                << "note " << i;
    }

    // The pitch over [from, to) seconds after note `note`'s onset: the same
    // in both renders within 5 cents, and `wanted` Hz when given.
    static void expect_same_pitch(const Render& ours, const Render& theirs, std::size_t note,
                                  double from, double to, double wanted = 0) {
        const double start_ours = absolute_onset(ours, note),
                     start_theirs = absolute_onset(theirs, note);
        const double heard = frequency(ours.sound, start_ours + from, start_ours + to);
        const double reference = frequency(theirs.sound, start_theirs + from, start_theirs + to);
        ASSERT_GT(heard, 0);
        ASSERT_GT(reference, 0);
        EXPECT_NEAR(cents(heard, reference), 0, 5) << "note " << note << " at " << from;
        if (wanted > 0) {
            EXPECT_NEAR(cents(heard, wanted), 0, 5) << "note " << note << " at " << from;
        }
    }

    static double absolute_onset(const Render& r, std::size_t note) {
        // onsets_of again: the stored ones count from the first.
        return onsets_of(r.sound).at(note);
    }

    TempFolder folder_;
    std::optional<std::filesystem::path> reference_;
};

// A looped sine, 16 bytes a cycle.
std::vector<std::uint8_t> sine() {
    std::vector<std::uint8_t> bytes(samples_per_cycle * 64);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(
            std::lround(100 * std::sin(2 * M_PI * static_cast<double>(i) / samples_per_cycle)));
    return bytes;
}

// Sample 1 the sine; row 0 sets the speed and tempo; notes follow on the
// rows given, each cut 3 ticks in, so that silence parts them.
ModuleBuilder cut_notes(int tempo, const std::vector<int>& rows, std::uint16_t period = 428) {
    ModuleBuilder m;
    m.sample(
         1,
         {.words = samples_per_cycle * 32, .loop_start = 0, .loop_length = samples_per_cycle * 32},
         sine())
        .cell(0, 0, 1, {.effect = effect_speed_or_tempo, .param = 6})
        .cell(0, 0, 2,
              {.effect = effect_speed_or_tempo, .param = static_cast<std::uint8_t>(tempo)});
    for (int r : rows)
        m.cell(0, r, 0, {.sample = 1, .period = period, .effect = effect_extended, .param = 0xC3});
    return m;
}

double hz_of(std::uint16_t period) {
    return pal_clock_hz / period / samples_per_cycle;
}

}  // namespace

// openmpt123 makes a tick a whole number of samples: at 48 kHz these tempos
// lose it less than a tenth of a sample a tick.
TEST_F(TrackerReference, TempoPlacesTheRows) {
    for (int tempo : {125, 130, 150}) {
        SCOPED_TRACE("tempo " + std::to_string(tempo));
        std::vector<int> rows;
        for (int r = 1; r < 40; r += 2) rows.push_back(r);
        ModuleBuilder m = cut_notes(tempo, rows);
        m.cell(0, 41, 1, {.effect = effect_pattern_break, .param = 0});
        const auto [ours, theirs] = render(m, "tempo" + std::to_string(tempo));
        expect_same_onsets(ours, theirs, rows.size());
        // And where the tracker puts them: 12 ticks of 2.5 s / tempo apart.
        EXPECT_NEAR(ours.onsets.back(), 19 * 12 * 2.5 / tempo, interrupt_seconds + 0.0005);
        expect_same_pitch(ours, theirs, 0, 0.005, 0.04, hz_of(428));
    }
}

// E60 on row 2, E62 on row 5: the notes of rows 2..5 play three times.
TEST_F(TrackerReference, PatternLoopPlaysThreeTimes) {
    ModuleBuilder m = cut_notes(125, {1, 2, 3, 4, 5, 6});
    m.cell(0, 2, 3, {.effect = effect_extended, .param = 0x60})
        .cell(0, 5, 3, {.effect = effect_extended, .param = 0x62})
        .cell(0, 7, 1, {.effect = effect_pattern_break, .param = 0});
    const auto [ours, theirs] = render(m, "loop");
    expect_same_onsets(ours, theirs, 2 + 3 * 4);
}

// EE3 on a note's row holds the next note back by three rows.
TEST_F(TrackerReference, PatternDelayHoldsTheRow) {
    ModuleBuilder m = cut_notes(125, {1, 2, 3});
    m.cell(0, 2, 3, {.effect = effect_extended, .param = 0xE3})
        .cell(0, 4, 1, {.effect = effect_pattern_break, .param = 0});
    const auto [ours, theirs] = render(m, "delay");
    expect_same_onsets(ours, theirs, 3);
    EXPECT_NEAR(ours.onsets[2], (6 + 24) * 0.02, interrupt_seconds + 0.0005);
}

// C-0 and B-4 in an 8-channel module, beyond the intro's C-1 to B-3.
TEST_F(TrackerReference, NotesBeyondTheIntrosRange) {
    for (const std::uint16_t period : {std::uint16_t{1712}, std::uint16_t{56}}) {
        ModuleBuilder m("8CHN", 8);
        m.sample(1,
                 {.words = samples_per_cycle * 32,
                  .loop_start = 0,
                  .loop_length = samples_per_cycle * 32},
                 sine())
            .cell(0, 1, 0, {.sample = 1, .period = period})
            .cell(0, 8, 1, {.effect = effect_pattern_break, .param = 0});
        const auto [ours, theirs] = render(m, "range" + std::to_string(period));
        ASSERT_FALSE(ours.onsets.empty());
        expect_same_pitch(ours, theirs, 0, 0.01, 0.1, hz_of(period));
    }
}

// 037 on C-2: a tick each of C-2, D#2, G-2, over and over.
TEST_F(TrackerReference, ArpeggioStepsTickByTick) {
    ModuleBuilder m = cut_notes(125, {});
    m.cell(0, 1, 0, {.sample = 1, .period = 428, .effect = effect_arpeggio, .param = 0x37})
        .cell(0, 2, 0, {.effect = effect_arpeggio, .param = 0x37})
        .cell(0, 3, 0, {.effect = effect_extended, .param = 0xC0})
        .cell(0, 5, 1, {.effect = effect_pattern_break, .param = 0});
    const auto [ours, theirs] = render(m, "arpeggio");
    const std::uint16_t periods[] = {428, 360, 285};
    for (int tick = 0; tick < 12; ++tick)
        expect_same_pitch(ours, theirs, 0, tick * 0.02 + 0.004, tick * 0.02 + 0.018,
                          hz_of(periods[tick % 3]));
}

// 4F4 on C-2, then 400 going on with it: tick by tick the same swing.
TEST_F(TrackerReference, VibratoAndItsMemory) {
    ModuleBuilder m = cut_notes(125, {});
    m.cell(0, 1, 0, {.sample = 1, .period = 428, .effect = effect_vibrato, .param = 0xF8})
        .cell(0, 2, 0, {.effect = effect_vibrato, .param = 0x00})
        .cell(0, 3, 0, {.effect = effect_extended, .param = 0xC0})
        .cell(0, 5, 1, {.effect = effect_pattern_break, .param = 0});
    const auto [ours, theirs] = render(m, "vibrato");
    for (int tick = 0; tick < 12; ++tick)
        expect_same_pitch(ours, theirs, 0, tick * 0.02 + 0.004, tick * 0.02 + 0.018);
}

// 302 toward G-2, then 300 going on at the same speed.
TEST_F(TrackerReference, TonePortamentoAndItsMemory) {
    ModuleBuilder m = cut_notes(125, {});
    m.cell(0, 1, 0, {.sample = 1, .period = 428})
        .cell(0, 2, 0, {.period = 285, .effect = effect_tone_portamento, .param = 0x04})
        .cell(0, 3, 0, {.effect = effect_tone_portamento, .param = 0x00})
        .cell(0, 4, 0, {.effect = effect_extended, .param = 0xC0})
        .cell(0, 6, 1, {.effect = effect_pattern_break, .param = 0});
    const auto [ours, theirs] = render(m, "portamento");
    for (int tick = 0; tick < 18; ++tick)
        expect_same_pitch(ours, theirs, 0, tick * 0.02 + 0.004, tick * 0.02 + 0.018);
}
