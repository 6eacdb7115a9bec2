// Recordings, sound files and screenshots of a run, checked with ffprobe and
// by reading the files back.
#include <gtest/gtest.h>
#include <png.h>
#include <sched.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/outputs/frame_hash.h"
#include "host/outputs/png_frame.h"
#include "host/outputs/sharp_scaler.h"
#include "host/outputs/video_recorder.h"
#include "host/run/run_parts.h"
#include "launcher/entry.h"
#include "pc/pc.h"
#include "tests/support/printed_name.h"
#include "tests/support/support.h"

namespace {

using test_support::run;
using test_support::TempFolder;

// A lambda, so the folder is looked up when a test asks for it and not during static
// initialisation.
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
    // The report is found by its ".mp4: " text, whose six characters are skipped before the
    // numbers are read. Without a match both fields stay zero, which the callers' checks on the
    // frame count can see.
    const auto at = err.find(".mp4: ");
    // The %llu conversion needs exactly this type; std::uint64_t may be another one, so the value
    // goes through a local.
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

TEST(Recording, HoldsEveryNewPictureAtItsFramesTimeWithTheSound) {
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
    ASSERT_GT(recorded.frames, 30u) << result.err;

    // The chapters come as a text track too, for players that read only that.
    EXPECT_EQ(ffprobe(mp4, "stream=codec_name"), "h264\naac\nbin_data\n");
    const double duration = std::stod(ffprobe(mp4, "format=duration"));
    EXPECT_NEAR(duration, recorded.seconds, 0.5);
    const std::vector<double> pts = frame_times(mp4);
    EXPECT_EQ(pts.size(), recorded.frames);
    // The dialogue's 70 Hz text mode, before the first answer: each picture
    // at a frame's time, 14.27 ms apart; a frame like the one before is left
    // out, and the screen changes only where the cursor blinks. The last
    // picture comes again at the end.
    constexpr double period = 1 / 70.087;
    EXPECT_NEAR(pts.back(), recorded.seconds, 0.001);
    EXPECT_EQ(std::adjacent_find(pts.begin(), pts.end()), pts.end())
        << "timestamps strictly increase";
    std::size_t in_dialogue = 1;
    for (; pts[in_dialogue] < 0.9; ++in_dialogue) {
        const double frames = (pts[in_dialogue] - pts[in_dialogue - 1]) / period;
        EXPECT_NEAR(frames, std::round(frames), 0.01) << "at " << in_dialogue;
    }
    EXPECT_LT(static_cast<double>(in_dialogue) * 4, 0.9 / period);

    // Within a millisecond: the resampler rounds where the card changes its rate.
    EXPECT_NEAR(static_cast<double>(wav_samples(wav).size() / 2), recorded.seconds * 48000, 48);
}

// The names of the boxes at the top level of an MP4 file, in order.
std::vector<std::string> top_level_boxes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> names;
    for (unsigned char head[16]; in.read(reinterpret_cast<char*>(head), 8);) {
        std::uint64_t size = 0;
        for (int i = 0; i < 4; ++i) size = size << 8 | head[i];
        names.emplace_back(reinterpret_cast<char*>(head) + 4, 4);
        if (size == 1 && in.read(reinterpret_cast<char*>(head) + 8, 8)) {
            size = 0;
            for (int i = 8; i < 16; ++i) size = size << 8 | head[i];
            in.seekg(static_cast<std::streamoff>(size) - 16, std::ios::cur);
        } else if (size >= 8) {
            in.seekg(static_cast<std::streamoff>(size) - 8, std::ios::cur);
        } else {
            break;
        }
    }
    return names;
}

// What a player or a hardware decoder reads before the first picture: the
// colours' tags (BT.709 for HD, BT.601 below), the lowest level for the size
// at the frame rate (the VGA's 70.09 Hz, or --fps) and for the bits that the
// pictures take, the intro's own tags, and the index before the media.
TEST(Recording, TellsPlayersItsColoursLevelAndNameBeforeTheMedia) {
    if (!std::filesystem::exists("/usr/bin/ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    struct Case {
        std::vector<std::string> options;
        const char* colours;  // color_range, color_space, color_transfer, color_primaries
        const char* level;
    };
    const Case cases[] = {
        {{}, "tv,bt709,bt709,bt709", "Constrained Baseline,42"},
        // 4.0 holds the size at 30 Hz, but the zoom's pictures need more
        // than its 25 Mbit buffer at its 20 Mbit/s.
        {{"--fps", "30"}, "tv,bt709,bt709,bt709", "Constrained Baseline,41"},
        {{"--size", "640x480"}, "tv,smpte170m,bt709,bt709", "Constrained Baseline,31"},
    };
    for (const Case& c : cases) {
        TempFolder out, drive;
        copy_show(drive.path());
        const auto mp4 = out.path() / "run.mp4";
        std::vector<std::string> arguments = {"--record", mp4.string(), "--keys",
                                              "N",        "--drive",    drive.path().string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto result = run(launcher(), arguments);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(
            run("/usr/bin/ffprobe",
                {"-v", "error", "-select_streams", "v", "-of", "csv=p=0", "-show_entries",
                 "stream=color_range,color_space,color_transfer,color_primaries", mp4.string()})
                .out,
            std::string(c.colours) + "\n");
        EXPECT_EQ(run("/usr/bin/ffprobe", {"-v", "error", "-select_streams", "v", "-of", "csv=p=0",
                                           "-show_entries", "stream=profile,level", mp4.string()})
                      .out,
                  std::string(c.level) + "\n");
        // The sample description declares it too: hardware decoders look there.
        std::string head(1 << 22, '\0');
        std::ifstream(mp4, std::ios::binary).read(head.data(), std::ssize(head));
        const auto avc_config = head.find("avcC");
        ASSERT_NE(avc_config, std::string::npos);
        EXPECT_EQ(std::to_string(static_cast<unsigned char>(head[avc_config + 4 + 3])),
                  std::string(c.level).substr(std::string(c.level).find(',') + 1));
        const auto boxes = top_level_boxes(mp4);
        const auto index = std::find(boxes.begin(), boxes.end(), "moov");
        EXPECT_LT(index, std::find(boxes.begin(), boxes.end(), "mdat")) << "fast start";
        EXPECT_EQ(ffprobe(mp4, "format_tags=title,artist,date"), "Late Again,OMB,1994\n");
        EXPECT_NE(ffprobe(mp4, "format_tags=comment").find("our entry for the Overdue Party '94"),
                  std::string::npos);
    }
}

// A recording is the same file whatever the cores it ran on, however its
// threads took turns.
TEST(Recording, IsTheSameFileOnOneCoreAsOnAll) {
    if (!std::filesystem::exists("/usr/bin/taskset")) GTEST_SKIP() << "taskset is not installed";
    cpu_set_t cores;
    ASSERT_EQ(::sched_getaffinity(0, sizeof cores, &cores), 0);
    int first = 0;
    while (!CPU_ISSET(first, &cores)) ++first;
    TempFolder out, drive;
    copy_show(drive.path());
    const std::vector<std::string> options = {"--keys", "Y3",      "--drive", drive.path().string(),
                                              "--size", "640x480", "--record"};
    auto all = options, one = options;
    all.push_back((out.path() / "all.mp4").string());
    one.push_back((out.path() / "one.mp4").string());
    one.insert(one.begin(), {"-c", std::to_string(first), launcher().string()});
    ASSERT_EQ(run(launcher(), all).exit_code, 0);
    ASSERT_EQ(run("/usr/bin/taskset", one).exit_code, 0);
    const std::string made = test_support::content_of(out.path() / "all.mp4");
    EXPECT_GT(made.size(), 10'000u);
    EXPECT_TRUE(made == test_support::content_of(out.path() / "one.mp4"));
}

// Blocks of pure, mixed and dark colours, 4 across and 4 down, in mode 13h's geometry.
pc::Frame colour_blocks() {
    pc::Frame frame;
    frame.width = 320;
    frame.height = 200;
    frame.pixels.resize(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            frame.pixels[static_cast<std::size_t>(y) * 320 + x] =
                static_cast<std::uint8_t>(y / 50 * 4 + x / 80);
    const std::uint8_t colours[16][3] = {
        {255, 0, 0},    {0, 255, 0},    {0, 0, 255},     {255, 255, 0},
        {0, 255, 255},  {255, 0, 255},  {255, 255, 255}, {0, 0, 0},
        {255, 128, 0},  {128, 0, 255},  {220, 180, 140}, {90, 60, 30},
        {40, 120, 200}, {200, 40, 120}, {120, 200, 40},  {84, 84, 84},
    };
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            frame.palette[static_cast<std::size_t>(3 * i + c)] = colours[i][c];
    return frame;
}

struct ColourCase {
    int width, height;
    const char* colour_space;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class RecordingColoursTest : public testing::TestWithParam<ColourCase> {};

// A picture decoded by FFmpeg with the stream's own tags has the colours of
// the screenshot of its frame, within 2 levels a channel, away from the
// blocks' edges: two macroblocks away (4:2:0 shares a colour between two
// neighbours, and the encoder's blocks that straddle an edge blur it into
// their neighbours).
// FFmpeg converts exactly with accurate_rnd+full_chroma_int; its default
// conversion takes shortcuts worth 3 levels.
TEST_P(RecordingColoursTest, DecodedWithTheStreamsTagsAreTheScreenshotsColours) {
    if (!std::filesystem::exists("/usr/bin/ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const ColourCase& c = GetParam();
    TempFolder out;
    const auto mp4 = out.path() / "colours.mp4";
    const pc::Frame frame = colour_blocks();
    {
        host::VideoRecorder recorder(host::RecordingSettings{mp4, c.width, c.height, {}, {}});
        recorder.add_frame(frame);
        recorder.finish(pc::picoseconds_per_second / 10);
    }
    const std::string tags =
        run("/usr/bin/ffprobe", {"-v", "error", "-of", "csv=p=0", "-show_entries",
                                 "stream=color_space,color_range", mp4.string()})
            .out;
    ASSERT_EQ(tags, std::string("tv,") + c.colour_space + "\n");
    const auto decoding = run(
        "/usr/bin/ffmpeg", {"-v", "error", "-i", mp4.string(), "-frames:v", "1", "-sws_flags",
                            "accurate_rnd+full_chroma_int", "-vf",
                            std::string("scale=in_color_matrix=") + c.colour_space + ":in_range=tv",
                            "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    const std::string& decoded = decoding.out;
    const std::vector<std::uint8_t> shot = host::sharp_rgb_picture(frame, c.width, c.height);
    ASSERT_EQ(decoded.size(), shot.size()) << decoding.err;

    const int margin = 32;
    const auto at = [&](int x, int y) { return 3 * (static_cast<std::size_t>(y) * c.width + x); };
    const auto same = [&](std::size_t a, std::size_t b) {
        return std::equal(&shot[a], &shot[a] + 3, &shot[b]);
    };
    int compared = 0, worst = 0;
    for (int y = margin; y < c.height - margin; ++y)
        for (int x = margin; x < c.width - margin; ++x) {
            bool flat = true;
            for (int dy = -margin; dy <= margin; dy += margin)
                for (int dx = -margin; dx <= margin; dx += margin)
                    flat = flat && same(at(x, y), at(x + dx, y + dy));
            if (!flat) continue;
            ++compared;
            for (int channel = 0; channel < 3; ++channel)
                worst = std::max(worst,
                                 std::abs(static_cast<std::uint8_t>(decoded[at(x, y) + channel]) -
                                          shot[at(x, y) + channel]));
        }
    EXPECT_GT(compared, c.width * c.height / 4);
    EXPECT_LE(worst, 2);
}

INSTANTIATE_TEST_SUITE_P(Recording, RecordingColoursTest,
                         testing::Values(ColourCase{1280, 960, "bt709"},
                                         ColourCase{640, 480, "smpte170m"}),
                         test_support::printed_name);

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

// The questions, the show's parts and the closing screen, each from its first
// frame: where a clip of that part begins (the muxer keeps chapter times to
// the millisecond, and starts the first at 0). A recording leaves out a
// picture like the one before, so the part's first frame may have none.
TEST(Recording, HasAChapterAtTheFirstFrameOfEachPart) {
    if (!std::filesystem::exists("/usr/bin/ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    TempFolder out, drive;
    copy_show(drive.path());
    const auto recording = [&](const std::string& name, std::vector<std::string> options) {
        options.insert(options.end(), {"--record", (out.path() / name).string(), "--size",
                                       "320x240", "--drive", drive.path().string()});
        return run(launcher(), options);
    };
    std::vector<test_support::RunResult> clips(host::run_part_count);
    {
        std::vector<std::jthread> runs;
        for (host::RunPart part = 0; part < host::run_part_count; ++part)
            runs.emplace_back([&, part] {
                const std::string id(host::run_part_id(part));
                clips[part] = recording(id + ".mp4", {"--from", id, "--to", id});
            });
    }
    const auto whole = recording("run.mp4", {});
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const std::vector<ChapterEntry> found = chapters(out.path() / "run.mp4");
    ASSERT_EQ(found.size(), host::run_part_count);
    for (host::RunPart part = 0; part < host::run_part_count; ++part) {
        ASSERT_EQ(clips[part].exit_code, 0) << clips[part].err;
        const ClipReport clip = parse_clip_report(clips[part].err);
        EXPECT_EQ(found[part].title, host::run_part_name(part));
        if (part != host::questions_part) {
            EXPECT_NEAR(found[part].start, clip.start, 0.001) << found[part].title;
        }
        // A show part lasts its frames, and a retrace more where the show's
        // work for a frame outlasted a refresh.
        if (part != host::questions_part && part != host::closing_screen_part) {
            const auto& show_part = show_parts[part - 1];
            EXPECT_GE(clip.last - clip.first + 1, show_part.frames) << show_part.id;
            EXPECT_LE(clip.last - clip.first + 1, show_part.frames + 1u) << show_part.id;
        }
        EXPECT_EQ(chapters(out.path() / (std::string(host::run_part_id(part)) + ".mp4")).size(), 1u)
            << "a clip of one part has one chapter";
    }
    EXPECT_EQ(found[0].start, 0.0);
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
    const std::vector<double> clip_times = frame_times(out.path() / "clip.mp4");
    EXPECT_EQ(clip_times.front(), 0.0);
    EXPECT_NEAR(clip_times.back(), report.end - report.start, 0.001);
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
        // Takes the single frame numbered 30, and frame() below copies it so that it can be used
        // after the run.
        bool wants_frame(std::uint64_t n) const override { return n == 30; }
        void frame(const pc::Frame& f) override { kept = f; }
        pc::Frame kept;
    } keep;
    // The test takes its results from the returned text and the PNG file, and never reads keep
    // itself after this call.
    const std::string shown = test_support::in_fresh_process([&] {
        pc::Pc pc(pc::PcOptions{drive.path(), std::nullopt});
        pc.vga().set_frame_sink(&keep);
        pc.set_pause_hook([&] {
            // A key is sent only when the keyboard has nothing pending, so repeated pauses do not
            // pile up bytes.
            if (pc.keyboard().idle()) pc.send_key_bytes({0x31}, pc.now());
        });
        pc.dos().run(krv_launcher_entry);
        // Time is in picoseconds, so this runs one more second after the program returns. At about
        // 70 frames a second that passes frame 30 even if the program ended early.
        pc.advance_to(pc.now() + 1'000'000'000'000);
        host::write_png(keep.kept, out.path() / "shot.png");
        return std::to_string(host::frame_hash(keep.kept));
    });
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (out.path() / "shot.png").c_str()));
    // Must come before the next assignment: until then format describes the file itself, and this
    // flag shows that it is stored with a palette.
    ASSERT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    // Asks for one index byte a pixel and three bytes a colour. The size macros below depend on
    // this format, so it is set before the buffers are made.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    pc::Frame read;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    read.pixels.resize(PNG_IMAGE_SIZE(image));
    std::vector<std::uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.pixels.data(), 0, colours.data()));
    // 256 entries of 3 bytes are 768, exactly the frame's palette, so the copy below fills all of
    // it.
    ASSERT_EQ(image.colormap_entries, 256u);
    std::copy(colours.begin(), colours.end(), read.palette.begin());
    // The frame read back has no number or time, which is fine because the hash leaves both out.
    // The first hash arrives as text, so the second is turned into text too.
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
