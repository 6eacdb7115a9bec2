// The whole intro, run headless in this process: chosen frames of every part
// of the show and the whole sound, against tests/show/golden_frames.txt.
//
// After an intended change, regenerate the file with
//   KRV_UPDATE_GOLDEN=1 build/debug/tests/test_show_golden_frames
// (tools/golden/update.sh does that). On a mismatch the differing frames are
// written as PNG into the folder that the failure names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "host/outputs/frame_hash.h"
#include "host/outputs/png_frame.h"
#include "host/outputs/sound_hash.h"
#include "tests/support/straight_run.h"
#include "tests/support/support.h"

namespace {

// Show frames (1 = the show's first wait_vertical_retrace) worth watching:
// the first and last frame of every part and a few inside each.
struct ChosenFrame {
    const char* name;
    std::uint64_t show_frame;
};
const ChosenFrame chosen_frames[] = {
    {"title_first", 1},
    {"title_omb_fading_in", 32},
    {"title_omb_shown", 63},
    {"title_omb_held", 200},
    {"title_omb_fading_out", 375},
    {"title_omb_black", 406},
    {"title_late_again_fading_in", 440},
    {"title_late_again_shown", 469},
    {"title_late_again_fading_out", 780},
    {"title_last", 812},
    {"dot_cube_first", 813},
    {"dot_cube_panel", 1000},
    {"dot_cube_scroll", 1500},
    {"dot_cube_fade", 1870},
    {"dot_cube_bars", 1930},
    {"dot_cube_last", 1967},
    {"textured_ball_first", 1968},
    {"textured_ball_faded_in", 2040},
    {"textured_ball_moving", 2300},
    {"textured_ball_last", 2528},
    {"bouncing_ball_first", 2529},
    {"bouncing_ball_wipe", 2700},
    {"bouncing_ball_bounce", 3100},
    {"bouncing_ball_pan", 3600},
    {"bouncing_ball_last", 3866},
    {"zooming_picture_first", 3867},
    {"zooming_picture_open", 4000},
    {"zooming_picture_zoom", 4400},
    {"zooming_picture_closing", 4880},
    {"zooming_picture_last", 4929},
    {"bouncing_logo_first", 4930},
    {"bouncing_logo_bounce", 5100},
    {"bouncing_logo_fading_out", 5470},
    {"bouncing_logo_last", 5490},
};

// Every show frame, kept for the checks and for pictures of a mismatch.
struct IntroRun {
    test_support::StraightRun straight;
    std::vector<pc::Frame> frames;
    host::SoundHash sound;

    // Show frame n, if the run got that far.
    const pc::Frame* show_frame(std::uint64_t n) const {
        return n >= 1 && n <= frames.size() ? &frames[n - 1] : nullptr;
    }
};

void run_intro(IntroRun& run) {
    run.straight = test_support::run_intro_straight(
        [&](std::uint64_t, const pc::Frame& f) { run.frames.push_back(f); }, &run.sound);
}

// name -> hash, "none" for a frame the run did not reach.
std::map<std::string, std::string> observed_values(const IntroRun& run) {
    std::map<std::string, std::string> values;
    for (const ChosenFrame& chosen : chosen_frames) {
        const pc::Frame* frame = run.show_frame(chosen.show_frame);
        values[chosen.name] = frame ? host::hash_digits(host::frame_hash(*frame)) : "none";
    }
    values["sound"] = host::hash_digits(run.sound.hash());
    return values;
}

std::filesystem::path golden_file() {
    return test_support::source_folder() / "tests/show/golden_frames.txt";
}

std::map<std::string, std::string> read_golden() {
    std::map<std::string, std::string> values;
    std::ifstream in(golden_file());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, frame, value;
        words >> name >> frame >> value;
        values[name] = value;
    }
    return values;
}

void write_golden(const std::map<std::string, std::string>& values) {
    std::ofstream out(golden_file());
    out << "# Expected frame hashes (host::frame_hash) and the sound hash (FNV-1a over the\n"
           "# card's 16-bit samples) of a full run with the keys Y2. Show frame 1 is the\n"
           "# show's first frame. Regenerate: KRV_UPDATE_GOLDEN=1 test_show_golden_frames\n"
           "# name show_frame hash\n";
    for (const ChosenFrame& chosen : chosen_frames)
        out << chosen.name << " " << chosen.show_frame << " " << values.at(chosen.name) << "\n";
    out << "sound - " << values.at("sound") << "\n";
}

class GoldenFramesTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        run_ = new IntroRun;
        run_intro(*run_);
    }
    static void TearDownTestSuite() { delete run_; }
    static IntroRun* run_;
};

IntroRun* GoldenFramesTest::run_ = nullptr;

TEST_F(GoldenFramesTest, TheShowTerminatesWithZeroAndTheLauncherGoesOn) {
    EXPECT_EQ(run_->straight.show_return_code, 0);
    EXPECT_EQ(run_->straight.launcher_return_code, 0);
    EXPECT_NE(run_->straight.text.find("Only Release!"), std::string::npos) << run_->straight.text;
    ASSERT_TRUE(run_->straight.frames_of_show.has_value());
}

TEST_F(GoldenFramesTest, TheTitlePicturesAreTheShowsFirst812Frames) {
    const pc::Frame* first = run_->show_frame(1);
    const pc::Frame* last_title = run_->show_frame(812);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last_title, nullptr);
    EXPECT_EQ(first->width, 320);
    EXPECT_EQ(first->height, 400);  // scan lines: mode 13h shows each row twice
    // Fully shown after 63 steps, black after each fade-out.
    const auto black = [](const pc::Frame& f) {
        for (std::uint8_t v : f.palette)
            if (v != 0) return false;
        return true;
    };
    EXPECT_FALSE(black(*run_->show_frame(63)));
    EXPECT_TRUE(black(*run_->show_frame(406)));
    EXPECT_FALSE(black(*run_->show_frame(406 + 63)));
    EXPECT_TRUE(black(*last_title));
    EXPECT_EQ(run_->show_frame(63)->palette, run_->show_frame(343)->palette);
    EXPECT_NE(run_->show_frame(62)->palette, run_->show_frame(63)->palette);
}

TEST_F(GoldenFramesTest, ChosenFramesAndSoundMatchTheGoldenFile) {
    const auto observed = observed_values(*run_);
    if (std::getenv("KRV_UPDATE_GOLDEN") != nullptr) {
        write_golden(observed);
        GTEST_SKIP() << "wrote " << golden_file().string();
    }
    const auto expected = read_golden();
    ASSERT_FALSE(expected.empty()) << "no golden values in " << golden_file().string();
    const std::filesystem::path differences = std::filesystem::absolute("golden_frame_differences");
    std::vector<std::string> differing;
    for (const auto& [name, value] : observed) {
        const auto found = expected.find(name);
        if (found != expected.end() && found->second == value) continue;
        differing.push_back(name);
        for (const ChosenFrame& chosen : chosen_frames) {
            const pc::Frame* frame = run_->show_frame(chosen.show_frame);
            if (chosen.name != name || frame == nullptr) continue;
            std::filesystem::create_directories(differences);
            host::write_png(*frame, differences / (name + ".png"));
        }
    }
    std::string list;
    for (const auto& name : differing) list += " " + name;
    EXPECT_TRUE(differing.empty())
        << "differing:" << list << "\nframes written to " << differences.string();
}

}  // namespace
