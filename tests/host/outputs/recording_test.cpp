// Recordings, sound files and screenshots of a run, checked with ffprobe and
// by reading the files back.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/outputs/frame_hash.h"
#include "host/outputs/png_frame.h"
#include "host/run/run_parts.h"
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

// The samples of a WAV file, left and right in turn.
std::vector<std::int16_t> wav_samples(const std::filesystem::path& wav) {
    const std::string bytes = test_support::content_of(wav);
    const auto at = bytes.find("data");
    std::vector<std::int16_t> samples((bytes.size() - at - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
    return samples;
}

struct ChapterEntry {
    double start = 0;
    std::string title;
};

std::vector<ChapterEntry> chapters(const std::filesystem::path& mp4) {
    std::istringstream lines(ffprobe(mp4, "chapter=start_time:chapter_tags=title"));
    std::vector<ChapterEntry> entries;
    for (std::string line; std::getline(lines, line);) {
        const auto comma = line.find(',');
        entries.push_back({std::stod(line.substr(0, comma)), line.substr(comma + 1)});
    }
    return entries;
}

// The video's frame times, in the order they are shown.
std::vector<double> frame_times(const std::filesystem::path& mp4) {
    std::istringstream times(
        run("/usr/bin/ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries",
                                 "packet=pts_time", "-of", "csv=p=0", mp4.string()})
            .out);
    std::vector<double> pts;
    for (std::string line; std::getline(times, line);) pts.push_back(std::stod(line));
    std::sort(pts.begin(), pts.end());
    return pts;
}

// The number of the frame shown nearest `time`.
std::size_t frame_nearest(const std::vector<double>& pts, double time) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (std::abs(pts[i] - time) < std::abs(pts[nearest] - time)) nearest = i;
    return nearest;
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

    // The chapters come as a text track too, for players that read only that.
    EXPECT_EQ(ffprobe(mp4, "stream=codec_name"), "h264\naac\nbin_data\n");
    const double duration = std::stod(ffprobe(mp4, "format=duration"));
    EXPECT_NEAR(duration, recorded.seconds, 0.5);
    const std::vector<double> pts = frame_times(mp4);
    EXPECT_EQ(pts.size(), recorded.frames);
    EXPECT_EQ(std::adjacent_find(pts.begin(), pts.end()), pts.end())
        << "timestamps strictly increase";
    // 70 Hz text mode: frames 14.27 ms apart.
    EXPECT_NEAR(pts[200] - pts[100], 100 / 70.087, 0.002);

    // Within a millisecond: the resampler rounds where the card changes its rate.
    EXPECT_NEAR(wav_samples(wav).size() / 2, recorded.seconds * 48000, 48);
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

// The questions, the show's parts and the closing screen, each from its first
// frame (the muxer keeps chapter times to the millisecond, and starts the
// first at 0).
TEST(Recording, HasAChapterAtTheFirstFrameOfEachPart) {
    if (!std::filesystem::exists("/usr/bin/ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    TempFolder out, drive;
    copy_show(drive.path());
    const auto mp4 = out.path() / "run.mp4";
    const auto result = run(launcher(), {"--record", mp4.string(), "--size", "320x240", "--drive",
                                         drive.path().string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<ChapterEntry> found = chapters(mp4);
    ASSERT_EQ(found.size(), host::run_part_count);
    const std::vector<double> pts = frame_times(mp4);
    std::vector<std::size_t> first_frames;
    for (host::RunPart part = 0; part < host::run_part_count; ++part) {
        EXPECT_EQ(found[part].title, host::run_part_name(part));
        const std::size_t first = part == 0 ? 0 : frame_nearest(pts, found[part].start);
        if (part != 0) EXPECT_NEAR(pts[first], found[part].start, 0.001) << found[part].title;
        first_frames.push_back(first);
    }
    EXPECT_EQ(found[0].start, 0.0);
    // A show part lasts its frames, and a retrace more where the show's work
    // for a frame outlasted a refresh.
    for (std::uint8_t part = 0; part < show_part_count; ++part) {
        const std::size_t frames = first_frames[part + 2] - first_frames[part + 1];
        EXPECT_GE(frames, show_parts[part].frames) << show_parts[part].id;
        EXPECT_LE(frames, show_parts[part].frames + 1u) << show_parts[part].id;
    }
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "launcher: the clip is frames N to M, T0 s to T1 s"
struct ClipReport {
    unsigned long long first = 0, last = 0;
    double start = 0, end = 0;
};

ClipReport parse_clip_report(const std::string& err) {
    ClipReport r;
    const auto at = err.find("the clip is frames ");
    if (at != std::string::npos)
        std::sscanf(err.c_str() + at, "the clip is frames %llu to %llu, %lf s to %lf s", &r.first,
                    &r.last, &r.start, &r.end);
    return r;
}

// A clip of one part, named so, holds that part's frames as a whole run's
// frames of the same numbers, and the whole run's sound at its times.
TEST(Clip, OfAPartHoldsItFrameForFrameWithTheWholeRunsSound) {
    if (!std::filesystem::exists("/usr/bin/ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    TempFolder out, drive;
    copy_show(drive.path());
    const auto in = [&](const char* name) { return (out.path() / name).string(); };
    const auto clip = run(launcher(), {"--record", in("clip.mp4"), "--size", "320x240", "--wav",
                                       in("clip.wav"), "--frames", in("clip"), "--from", "dot_cube",
                                       "--to", "dot_cube", "--drive", drive.path().string()});
    ASSERT_EQ(clip.exit_code, 0) << clip.err;
    const ClipReport report = parse_clip_report(clip.err);
    ASSERT_GT(report.last, report.first) << clip.err;
    const auto whole = run(launcher(), {"--record", in("whole.mp4"), "--size", "320x240", "--wav",
                                        in("whole.wav"), "--drive", drive.path().string()});
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const auto numbered =
        run(launcher(), {"--record", in("numbered.mp4"), "--size", "320x240", "--frames",
                         in("numbered"), "--from", std::to_string(report.first), "--to",
                         std::to_string(report.last), "--drive", drive.path().string()});
    ASSERT_EQ(numbered.exit_code, 0) << numbered.err;

    // The part begins where the whole run's chapter does and lasts its frames.
    const std::vector<ChapterEntry> parts = chapters(out.path() / "whole.mp4");
    const auto dot_cube = show_part_index("dot_cube");
    ASSERT_EQ(parts.size(), host::run_part_count);
    EXPECT_NEAR(report.start, parts[dot_cube + 1].start, 0.001);
    EXPECT_NEAR(report.end, parts[dot_cube + 2].start, 0.001);
    EXPECT_EQ(report.last - report.first + 1, show_parts[dot_cube].frames);

    // Its frames are the whole run's of the same numbers, and its recording holds them.
    const std::vector<std::string> clip_frames = names_in(out.path() / "clip");
    EXPECT_EQ(clip_frames.size(), report.last - report.first + 1);
    EXPECT_EQ(clip_frames, names_in(out.path() / "numbered"));
    for (const std::string& name : clip_frames)
        ASSERT_EQ(test_support::content_of(out.path() / "clip" / name),
                  test_support::content_of(out.path() / "numbered" / name))
            << name;
    EXPECT_EQ(parse_report(clip.err).frames, clip_frames.size());
    EXPECT_EQ(frame_times(out.path() / "clip.mp4").front(), 0.0);
    const std::vector<ChapterEntry> clip_parts = chapters(out.path() / "clip.mp4");
    ASSERT_EQ(clip_parts.size(), 1u);
    EXPECT_EQ(clip_parts[0].title, show_parts[dot_cube].name);

    // Its sound is the whole run's from the first sample at or after its first frame.
    const auto first_sample = [](double time) {
        return static_cast<std::size_t>(std::ceil(time * 48000));
    };
    const std::vector<std::int16_t> sound = wav_samples(out.path() / "clip.wav");
    const std::vector<std::int16_t> all = wav_samples(out.path() / "whole.wav");
    ASSERT_EQ(sound.size() / 2, first_sample(report.end) - first_sample(report.start));
    ASSERT_LE(2 * first_sample(report.end), all.size());
    EXPECT_TRUE(
        std::equal(sound.begin(), sound.end(),
                   all.begin() + static_cast<std::ptrdiff_t>(2 * first_sample(report.start))));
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
