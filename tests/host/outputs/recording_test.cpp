// Recordings, sound files and screenshots of a run, checked with ffprobe and
// by reading the files back.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/outputs/frame_hash.h"
#include "host/outputs/png_frame.h"
#include "launcher/entry.h"
#include "pc/pc.h"
#include "tests/support/support.h"

namespace {

using test_support::run;
using test_support::TempFolder;

const auto launcher = [] { return test_support::bin_folder() / "launcher"; };

// A drive with the show: only a run of the whole intro keeps its recording.
void copy_show(const std::filesystem::path& drive) {
    std::filesystem::copy_file(test_support::bin_folder() / "KRV_LA.000", drive / "KRV_LA.000");
}

// One of ffprobe's -show_entries, as plain values one a line.
std::string ffprobe(const std::filesystem::path& file, const std::string& entries) {
    return run("/usr/bin/ffprobe",
               {"-v", "error", "-of", "csv=p=0", "-show_entries", entries, file.string()})
        .out;
}

struct Recorded {
    std::uint64_t frames = 0;
    double seconds = 0;
};

// "launcher: recorded FILE: N frames, T s"
Recorded parse_report(const std::string& err) {
    Recorded r;
    const auto at = err.find(".mp4: ");
    unsigned long long frames = 0;
    if (at != std::string::npos &&
        std::sscanf(err.c_str() + at + 6, "%llu frames, %lf s", &frames, &r.seconds) == 2)
        r.frames = frames;
    return r;
}

std::uint32_t wav_frames(const std::filesystem::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = bytes.find("data");
    if (at == std::string::npos) return 0;
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    return size / 4;
}

TEST(Recording, HoldsEveryFrameAtItsTimeWithTheSound) {
    if (!std::filesystem::exists("/usr/bin/ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    TempFolder out, drive;
    copy_show(drive.path());
    const auto mp4 = out.path() / "run.mp4";
    const auto wav = out.path() / "run.wav";
    const auto result =
        run(launcher(), {"--record", mp4.string(), "--wav", wav.string(), "--size", "320x240",
                         "--keys", "Y3", "--drive", drive.path().string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(out.files(), (std::vector<std::string>{"run.mp4", "run.wav"}))
        << "no partial files stay behind";
    const Recorded recorded = parse_report(result.err);
    ASSERT_GT(recorded.frames, 300u) << result.err;

    EXPECT_EQ(ffprobe(mp4, "stream=codec_name"), "h264\naac\n");
    const double duration = std::stod(ffprobe(mp4, "format=duration"));
    EXPECT_NEAR(duration, recorded.seconds, 0.5);
    std::istringstream times(
        run("/usr/bin/ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries",
                                 "packet=pts_time", "-of", "csv=p=0", mp4.string()})
            .out);
    std::vector<double> pts;
    for (std::string line; std::getline(times, line);) pts.push_back(std::stod(line));
    EXPECT_EQ(pts.size(), recorded.frames);
    std::sort(pts.begin(), pts.end());
    EXPECT_EQ(std::adjacent_find(pts.begin(), pts.end()), pts.end())
        << "timestamps strictly increase";
    // 70 Hz text mode: frames 14.27 ms apart.
    EXPECT_NEAR(pts[200] - pts[100], 100 / 70.087, 0.002);

    // Within a millisecond: the resampler rounds where the card changes its rate.
    EXPECT_NEAR(wav_frames(wav), recorded.seconds * 48000, 48);
}

TEST(Recording, ConstantRateShowsTheNewestFrame) {
    if (!std::filesystem::exists("/usr/bin/ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    TempFolder out, drive;
    copy_show(drive.path());
    const auto mp4 = out.path() / "run.mp4";
    const auto result =
        run(launcher(), {"--record", mp4.string(), "--fps", "60", "--size", "320x240", "--keys",
                         "N", "--drive", drive.path().string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const Recorded recorded = parse_report(result.err);
    EXPECT_NEAR(static_cast<double>(recorded.frames), recorded.seconds * 60, 1.5);
    EXPECT_EQ(ffprobe(mp4, "stream=r_frame_rate").substr(0, 5), "60/1\n");
}

// A screenshot holds the frame's own indices and palette.
TEST(Screenshot, IsTheIndexedFrame) {
    TempFolder out, drive;
    class Keep final : public pc::FrameSink {
      public:
        bool wants_frame(std::uint64_t n) const override { return n == 30; }
        void frame(const pc::Frame& f) override { kept = f; }
        pc::Frame kept;
    } keep;
    const std::string shown = test_support::in_fresh_process([&] {
        pc::Pc pc(pc::PcOptions{drive.path(), std::nullopt});
        pc.vga().set_frame_sink(&keep);
        pc.set_pause_hook([&] {
            if (pc.keyboard().idle()) pc.send_key_bytes({0x31}, pc.now());
        });
        pc.dos().run(krv_launcher_entry);
        pc.advance_to(pc.now() + 1'000'000'000'000);
        host::write_png(keep.kept, out.path() / "shot.png");
        return std::to_string(host::frame_hash(keep.kept));
    });
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (out.path() / "shot.png").c_str()));
    ASSERT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    pc::Frame read;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    read.pixels.resize(PNG_IMAGE_SIZE(image));
    std::vector<std::uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.pixels.data(), 0, colours.data()));
    ASSERT_EQ(image.colormap_entries, 256u);
    std::copy(colours.begin(), colours.end(), read.palette.begin());
    EXPECT_EQ(std::to_string(host::frame_hash(read)), shown);
}

TEST(RecordingOptions, AreCheckedBeforeAnythingRuns) {
    TempFolder out;
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--record", "x.mp4", "--size", "100x100"}, "--size: expected WIDTHxHEIGHT"},
        {{"--record", "x.mp4", "--size", "641x480"}, "--size: expected WIDTHxHEIGHT"},
        {{"--screenshot", "99999:x.png"}, "past the end"},
        {{"--screenshot", "12"}, "--screenshot: expected FRAME:FILE.png"},
        {{"--record", (out.path() / "missing" / "x.mp4").string()}, "--record: cannot write into"},
        {{"--wav", (out.path() / "missing" / "x.wav").string()}, "--wav: cannot write into"},
        {{"--fps", "60"}, "--size and --fps belong to --record"},
        {{"--scale", "blurry"}, "--scale: expected sharp or nearest"},
        {{"--stereo", "150"}, "--stereo: expected a number"},
    };
    for (const Case& c : cases) {
        const auto result = run(launcher(), c.arguments, "", {{}, out.path()});
        EXPECT_EQ(result.exit_code, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(out.files().empty());
    }
}

// Without a display the run is recorded into the current folder, under a
// name that no file has yet: a recording of the user's own stays as it is.
TEST(NoDisplay, RecordsIntoTheCurrentFolderInstead) {
    TempFolder here, drive;
    copy_show(drive.path());
    const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const auto result =
        run(launcher(), {"--keys", "N", "--drive", drive.path().string(), "--size", "320x240"}, "",
            {no_display, here.path()});
    // --size alone belongs to --record; without a display the run records anyway.
    EXPECT_EQ(result.exit_code, 2);
    std::ofstream(here.path() / "intro.mp4") << "the user's own recording";
    std::filesystem::create_symlink("elsewhere.mp4", here.path() / "intro-2.mp4");
    const auto plain = run(launcher(), {"--keys", "N", "--drive", drive.path().string()}, "",
                           {no_display, here.path()});
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_NE(plain.err.find("no display"), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("); recording to intro-3.mp4 instead\n"), std::string::npos)
        << plain.err;
    EXPECT_EQ(here.files(), (std::vector<std::string>{"intro-2.mp4", "intro-3.mp4", "intro.mp4"}));
    EXPECT_EQ(test_support::content_of(here.path() / "intro.mp4"), "the user's own recording");
    EXPECT_TRUE(std::filesystem::is_symlink(here.path() / "intro-2.mp4"));
    EXPECT_GT(std::filesystem::file_size(here.path() / "intro-3.mp4"), 1'000'000u);
}

TEST(RealTime, RunsInAWindowFromStartToTheClosingMessage) {
    TempFolder drive;
    const auto result = run(launcher(), {"--keys", "Y2x", "--drive", drive.path().string()}, "",
                            {{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, {}});
    // Without the show in the drive, the run is not the intro.
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_TRUE(result.out.ends_with("Party Release... Final Release... Only Release!\n"))
        << result.out;
    EXPECT_EQ(result.err, "launcher: the show did not run: KRV_LA.000 is not in " +
                              drive.path().string() + "\n");
}

}  // namespace
