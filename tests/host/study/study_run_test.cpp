// launcher --inspect N, on the launcher executable: for a frame in every part
// of the show, the JSON it prints names that frame, its palette is the one
// of the frame's PNG, the card's rate is 617,400 Hz over its active voices,
// and the pictures of frames N - 1, N and N + 1 are bit for bit those of a
// straight run of the intro.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "host/outputs/png_frame.h"
#include "host/outputs/show_frames.h"
#include "tests/support/json_value.h"
#include "tests/support/png_file.h"
#include "tests/support/printed_name.h"
#include "tests/support/straight_run.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using test_support::JsonValue;
using test_support::TempFolder;

// The part only labels the case; the tests work from the frame number.
struct ChosenFrame {
    const char* part;
    std::uint64_t show_frame;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChosenFrame. The first case prints as "title pictures 200".
void PrintTo(const ChosenFrame& c, std::ostream* out) {
    *out << c.part << " " << c.show_frame;
}

// The neighbours of each frame are inspected too, so a new entry needs a show frame both before
// and after it.
const ChosenFrame chosen_frames[] = {
    {"title pictures", 200}, {"dot cube", 1500},        {"textured ball", 2300},
    {"bouncing ball", 3100}, {"zooming picture", 4400}, {"bouncing logo", 5100},
};

// The frames of one straight run that the cases look at.
class StraightRun {
  public:
    // Runs the intro once and keeps the chosen frames with their neighbours, six times three or 18
    // pictures, rather than the thousands that pass by.
    StraightRun() {
        std::set<std::uint64_t> wanted;
        for (const ChosenFrame& c : chosen_frames)
            for (std::uint64_t n = c.show_frame - 1; n <= c.show_frame + 1; ++n) wanted.insert(n);
        test_support::run_intro_straight(
            [&](const pc::Machine&, std::uint64_t show_frame, const pc::Frame& frame) {
                // The frame arrives by const reference, so the assignment gives the map its own
                // Frame to keep after the callback returns.
                if (wanted.count(show_frame)) frames_[show_frame] = frame;
            },
            nullptr);
    }
    // at() throws for a frame that was not kept, where operator[] would need a mutable map and
    // would add an empty frame.
    const pc::Frame& frame(std::uint64_t show_frame) const { return frames_.at(show_frame); }

  private:
    std::map<std::uint64_t, pc::Frame> frames_;
};

// The run takes place at the first call and is shared by the later cases in the same process, so
// the intro is played straight once and not once a case.
const StraightRun& straight_run() {
    static const StraightRun run;
    return run;
}

// The JSON and the file path are filled in only when the launcher exits with 0; callers check the
// exit code before they use either.
struct Inspected {
    test_support::RunResult result;
    JsonValue json;
    fs::path frame_file;  // the frame's PNG, as --frames names it
};

// Starts the launcher as a process of its own with the keys Y and 2 scripted, then reads what it
// printed. The caller gives each inspected frame its own folder for pictures.
Inspected inspect(std::uint64_t show_frame, const TempFolder& drive, const fs::path& frames) {
    Inspected inspected;
    inspected.result =
        test_support::run(test_support::bin_folder() / "launcher",
                          {"--inspect", std::to_string(show_frame), "--keys", "Y2", "--drive",
                           drive.path().string(), "--frames", frames.string()});
    if (inspected.result.exit_code != 0) return inspected;
    inspected.json = test_support::parse_json(inspected.result.out);
    // The PNG is named after the retrace number and not the show frame, so the JSON has to be
    // parsed before the file can be found.
    inspected.frame_file = frames / host::PngFolderSink::file_name(static_cast<std::uint64_t>(
                                        inspected.json["retrace"].number()));
    return inspected;
}

// The ASSERT macros return from the function they stand in, which must therefore return void. A
// failure here ends this comparison alone, and the calling test goes on.
void expect_the_straight_runs(const fs::path& png_file, const pc::Frame& straight) {
    const test_support::ReadPng png = test_support::read_png(png_file);
    ASSERT_EQ(png.width, static_cast<png_uint_32>(straight.width)) << png_file;
    ASSERT_EQ(png.height, static_cast<png_uint_32>(straight.height));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pixel buffers.
    EXPECT_TRUE(png.pixels == straight.pixels) << png_file << ": the picture differs";
    ASSERT_EQ(png.palette.size(), 256u);
    // The straight frame holds its palette as one flat run of red, green and blue: colour 2 is at
    // entries 6, 7 and 8. The size check above keeps the PNG's side in range.
    for (std::size_t c = 0; c < 256; ++c) {
        EXPECT_EQ(png.palette[c].red, straight.palette[3 * c]);
        EXPECT_EQ(png.palette[c].green, straight.palette[3 * c + 1]);
        EXPECT_EQ(png.palette[c].blue, straight.palette[3 * c + 2]);
    }
}

// Each case gets fresh folders, one as the PC's drive and one for the pictures, and the drive
// holds KRV_LA.000 before the launcher starts.
class InspectTest : public testing::TestWithParam<ChosenFrame> {
  protected:
    void SetUp() override {
        fs::copy_file(test_support::bin_folder() / "KRV_LA.000", drive_.path() / "KRV_LA.000");
    }
    TempFolder drive_, out_;
};

TEST_P(InspectTest, GivesTheFramesStateAndTheStraightRunsPicture) {
    const std::uint64_t n = GetParam().show_frame;
    const Inspected at = inspect(n, drive_, out_.path() / "at");
    // Stops here on failure, since the JSON and the picture's path would still be empty.
    ASSERT_EQ(at.result.exit_code, 0) << at.result.err;
    EXPECT_EQ(at.result.err, "");
    const JsonValue& json = at.json;
    EXPECT_EQ(json["show_frame"].number(), static_cast<double>(n));
    EXPECT_EQ(json["retrace"].number(), static_cast<double>(straight_run().frame(n).number));
    // Machine time is in picoseconds, so dividing by 1e12 gives seconds; the tolerance is one
    // nanosecond.
    EXPECT_NEAR(json["time_s"].number(), static_cast<double>(straight_run().frame(n).time) / 1e12,
                1e-9);
    EXPECT_FALSE(json["scene"].text().empty());

    // The frame and its planes beside it; the palette is the PNG's.
    const std::string stem = at.frame_file.stem().string();
    // The plane pictures share the frame's stem, with _plane0 to _plane3 added before the
    // extension.
    for (int plane = 0; plane < 4; ++plane)
        EXPECT_TRUE(fs::exists(at.frame_file.parent_path() /
                               (stem + "_plane" + std::to_string(plane) + ".png")));
    const test_support::ReadPng png = test_support::read_png(at.frame_file);
    const JsonValue& vga = json["vga"];
    EXPECT_EQ(vga["width"].number(), png.width);
    EXPECT_EQ(vga["height"].number(), png.height);
    ASSERT_EQ(vga["palette"].array().size(), 256u);
    ASSERT_EQ(png.palette.size(), 256u);
    for (std::size_t c = 0; c < 256; ++c) {
        const JsonValue& colour = vga["palette"][c];
        EXPECT_EQ(colour[0].number(), png.palette[c].red) << "colour " << c;
        EXPECT_EQ(colour[1].number(), png.palette[c].green) << "colour " << c;
        EXPECT_EQ(colour[2].number(), png.palette[c].blue) << "colour " << c;
    }

    const JsonValue& card = json["gf1"];
    const double voices = card["active_voices"].number();
    EXPECT_GE(voices, 14);
    // With 14 voices this is 44,100 Hz and with 28 it is 22,050. The comparison is exact, so the
    // rate must come through the JSON text without rounding.
    EXPECT_EQ(card["rate_hz"].number(), 617'400 / voices);
    EXPECT_EQ(card["voices"].array().size(), voices);
    // Rows count from 0, so 63 is the last of 64. Ticks count from 0 as well and stay below the
    // speed: at speed 6 they run from 0 to 5.
    EXPECT_LE(json["player"]["row"].number(), 63);
    EXPECT_LT(json["player"]["tick"].number(), json["player"]["speed"].number());

    expect_the_straight_runs(at.frame_file, straight_run().frame(n));
    // A step either way is a run of its own to that frame.
    for (const std::uint64_t step : {n - 1, n + 1}) {
        // The three runs share the drive, but each writes to its own folder, "at" or the frame's
        // number, so their pictures stay apart.
        const Inspected stepped = inspect(step, drive_, out_.path() / std::to_string(step));
        ASSERT_EQ(stepped.result.exit_code, 0) << stepped.result.err;
        EXPECT_EQ(stepped.json["show_frame"].number(), static_cast<double>(step));
        expect_the_straight_runs(stepped.frame_file, straight_run().frame(step));
    }
}

INSTANTIATE_TEST_SUITE_P(Inspect, InspectTest, testing::ValuesIn(chosen_frames),
                         test_support::printed_name);

// Frame 5492 lies within the accepted 1 to 7000, so it is refused only once the intro has ended,
// with exit code 1. Arguments that are wrong in themselves give 2. In each case standard output
// stays empty.
TEST(Inspect, APastTheShowOrNoFrameIsOneLine) {
    TempFolder drive;
    fs::copy_file(test_support::bin_folder() / "KRV_LA.000", drive.path() / "KRV_LA.000");
    const fs::path launcher = test_support::bin_folder() / "launcher";
    const struct {
        std::vector<std::string> arguments;
        int exit_code;
        const char* message;
    } cases[] = {
        {{"--inspect", "5492", "--keys", "Y2"},
         1,
         "launcher: the intro ended before show frame 5492\n"},
        {{"--inspect", "0"}, 2, "launcher: --inspect: expected 1 to 7000, got '0'\n"},
        {{"--inspect", "10", "--wav", "x.wav"}, 2, "launcher: --wav cannot go with --inspect\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The drive goes in last, which lets the table list only the arguments that matter to each
        // case.
        arguments.insert(arguments.end(), {"--drive", drive.path().string()});
        const test_support::RunResult result = test_support::run(launcher, arguments);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.message;
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
    }
}

// Without a card the intro still reaches frame 5490, and the card's and player's entries are
// present as null.
TEST(Inspect, TheLastFrameAndAPcWithoutACard) {
    TempFolder drive;
    fs::copy_file(test_support::bin_folder() / "KRV_LA.000", drive.path() / "KRV_LA.000");
    const test_support::RunResult result = test_support::run(
        test_support::bin_folder() / "launcher",
        {"--inspect", "5490", "--keys", "Y2", "--gus", "none", "--drive", drive.path().string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const JsonValue json = test_support::parse_json(result.out);
    EXPECT_EQ(json["show_frame"].number(), 5490);
    EXPECT_TRUE(json["gf1"].is_null());
    EXPECT_TRUE(json["player"].is_null());
}

}  // namespace
