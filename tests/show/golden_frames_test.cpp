// The whole intro, run headless in this process: chosen frames of every part
// of the show and the whole sound, against tests/show/golden_frames.txt.
//
// After an intended change, tools/golden/update.sh regenerates the file (it
// runs this test with KRV_UPDATE_GOLDEN=1). On a mismatch the differing
// frames are written as PNG into the folder that the failure names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "host/outputs/frame_hash.h"
#include "host/outputs/png_frame.h"
#include "host/outputs/sound_hash.h"
#include "host/run/show_place.h"
#include "show/show_parts.h"
#include "tests/support/straight_run.h"
#include "tests/support/support.h"

namespace {

// Frames worth watching: the first and last frame of every part and a few
// inside each, counted within their part from its start (1 is its first
// frame) or from its end (-1 is its last), so that they follow the parts'
// lengths in show/show_parts.h.
struct ChosenFrame {
    const char* name;
    std::uint8_t part;
    int frame;
};
constexpr ChosenFrame chosen_frames[] = {
    {"title_first", show_part_index("title_omb"), 1},
    {"title_omb_fading_in", show_part_index("title_omb"), 32},
    {"title_omb_shown", show_part_index("title_omb"), 63},
    {"title_omb_held", show_part_index("title_omb"), 200},
    {"title_omb_fading_out", show_part_index("title_omb"), -32},
    {"title_omb_black", show_part_index("title_omb"), -1},
    {"title_late_again_fading_in", show_part_index("title_late_again"), 34},
    {"title_late_again_shown", show_part_index("title_late_again"), 63},
    {"title_late_again_fading_out", show_part_index("title_late_again"), -33},
    {"title_last", show_part_index("title_late_again"), -1},
    {"dot_cube_first", show_part_index("dot_cube"), 1},
    {"dot_cube_panel", show_part_index("dot_cube"), 188},
    {"dot_cube_scroll", show_part_index("dot_cube"), 688},
    {"dot_cube_fade", show_part_index("dot_cube"), -98},
    {"dot_cube_bars", show_part_index("dot_cube"), -38},
    {"dot_cube_last", show_part_index("dot_cube"), -1},
    {"textured_ball_first", show_part_index("textured_ball"), 1},
    {"textured_ball_faded_in", show_part_index("textured_ball"), 73},
    {"textured_ball_moving", show_part_index("textured_ball"), 333},
    {"textured_ball_last", show_part_index("textured_ball"), -1},
    {"bouncing_ball_first", show_part_index("bouncing_ball"), 1},
    {"bouncing_ball_wipe", show_part_index("bouncing_ball"), 172},
    {"bouncing_ball_bounce", show_part_index("bouncing_ball"), 572},
    {"bouncing_ball_pan", show_part_index("bouncing_ball"), -267},
    {"bouncing_ball_last", show_part_index("bouncing_ball"), -1},
    {"zooming_picture_first", show_part_index("zooming_picture"), 1},
    {"zooming_picture_open", show_part_index("zooming_picture"), 134},
    {"zooming_picture_zoom", show_part_index("zooming_picture"), 534},
    {"zooming_picture_closing", show_part_index("zooming_picture"), -50},
    {"zooming_picture_last", show_part_index("zooming_picture"), -1},
    {"bouncing_logo_first", show_part_index("bouncing_logo"), 1},
    {"bouncing_logo_bounce", show_part_index("bouncing_logo"), 171},
    {"bouncing_logo_fading_out", show_part_index("bouncing_logo"), -21},
    {"bouncing_logo_last", show_part_index("bouncing_logo"), -1},
};

constexpr bool within_its_part(const ChosenFrame& chosen) {
    const int frames = show_parts[chosen.part].frames;
    return chosen.frame != 0 && chosen.frame >= -frames && chosen.frame <= frames;
}
static_assert(std::all_of(std::begin(chosen_frames), std::end(chosen_frames), within_its_part),
              "a chosen frame lies outside its part");

// The file numbers show frames as host::ShowFrames does (and the browser's
// test with it): retraces since the show began. That is the show's own count
// of frames until a frame's work, with the music's interrupts, outlasts a
// refresh (once, late in the bouncing logo) and a retrace comes with no wait
// ended; the record test below follows both.
constexpr std::uint64_t show_frame_of(const ChosenFrame& chosen) {
    const int frames = show_parts[chosen.part].frames;
    return first_show_frame(chosen.part) +
           (chosen.frame > 0 ? chosen.frame : frames + chosen.frame + 1) - 1;
}

// Every show frame, and where the show position record put it, kept for the
// checks and for pictures of a mismatch.
class KeptShowFrames {
  public:
    void add(const pc::Machine& machine, const pc::Frame& frame) {
        frames_.push_back(frame);
        places_.push_back(host::read_show_place(machine));
    }
    // Show frame n, if the run got that far.
    const pc::Frame* show_frame(std::uint64_t n) const {
        return n >= 1 && n <= frames_.size() ? &frames_[n - 1] : nullptr;
    }
    const std::vector<host::ShowPlace>& places() const { return places_; }

  private:
    std::vector<pc::Frame> frames_;
    std::vector<host::ShowPlace> places_;
};

// As `launcher --headless --keys Y2` runs it.
struct IntroRun {
    IntroRun()
        : straight(test_support::run_intro_straight(
              [this](const pc::Machine& machine, std::uint64_t, const pc::Frame& frame) {
                  frames.add(machine, frame);
              },
              &sound)) {}
    KeptShowFrames frames;
    host::SoundHash sound;
    test_support::StraightRun straight;
};

// A line of the golden file: the show frame (0 for the sound) and its hash.
struct Golden {
    std::uint64_t show_frame = 0;
    std::string hash;
    bool operator==(const Golden&) const = default;
};
using GoldenValues = std::map<std::string, Golden>;

// By name, "none" for a frame the run did not reach.
GoldenValues observed_values(const IntroRun& run) {
    GoldenValues values;
    for (const ChosenFrame& chosen : chosen_frames) {
        const std::uint64_t n = show_frame_of(chosen);
        const pc::Frame* frame = run.frames.show_frame(n);
        values[chosen.name] = {n, frame ? host::hash_digits(host::frame_hash(*frame)) : "none"};
    }
    values["sound"] = {0, host::hash_digits(run.sound.hash())};
    return values;
}

std::filesystem::path golden_file() {
    return test_support::source_folder() / "tests/show/golden_frames.txt";
}

GoldenValues read_golden() {
    GoldenValues values;
    std::ifstream in(golden_file());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, frame, hash;
        words >> name >> frame >> hash;
        values[name] = {frame == "-" ? 0 : std::stoull(frame), hash};
    }
    return values;
}

void write_golden(const GoldenValues& values) {
    std::ofstream out(golden_file());
    out << "# Expected frame hashes (host::frame_hash) and the sound hash (FNV-1a over the\n"
           "# card's 16-bit samples) of a full run with the keys Y2. Show frame 1 is the\n"
           "# show's first frame. Regenerate: tools/golden/update.sh\n"
           "# name show_frame hash\n";
    for (const ChosenFrame& chosen : chosen_frames) {
        const Golden& golden = values.at(chosen.name);
        out << chosen.name << " " << golden.show_frame << " " << golden.hash << "\n";
    }
    out << "sound - " << values.at("sound").hash << "\n";
}

class GoldenFramesTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = new IntroRun; }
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

std::string described(const host::ShowPlace& place) {
    return (place.part < show_part_count ? show_parts[place.part].id : "over") +
           std::string(" frame ") + std::to_string(place.part_frame) + ", show frame " +
           std::to_string(place.show_frame);
}

// Every frame handed out carries the record of the show's latest wait: the
// table's parts and frames in order, one step a frame, or the same again
// where a frame's work (with the music's interrupts) outlasted a refresh and
// the retrace came before the next wait. Once the show is over it says so.
TEST_F(GoldenFramesTest, TheShowPositionRecordNamesEveryFrameAsThePartsTableDoes) {
    std::vector<host::ShowPlace> table;
    for (std::uint8_t part = 0; part < show_part_count; ++part)
        for (std::uint32_t k = 1; k <= show_parts[part].frames; ++k)
            table.push_back({part, k, static_cast<std::uint32_t>(table.size() + 1)});
    const std::vector<host::ShowPlace>& places = run_->frames.places();
    std::size_t reached = 0;
    for (std::size_t n = 0; n < places.size(); ++n) {
        if (reached < table.size() && places[n] == table[reached]) {
            ++reached;
            continue;
        }
        ASSERT_TRUE(reached > 0 && places[n] == table[reached - 1])
            << "show frame " << n + 1 << ": " << described(places[n]) << " after "
            << (reached > 0 ? described(table[reached - 1]) : "nothing");
    }
    EXPECT_EQ(reached, show_frames);
    EXPECT_EQ(run_->straight.frames_of_show, places.size());
    EXPECT_EQ(described(run_->straight.place_at_the_end),
              described({show_part_count, show_parts[show_part_count - 1].frames, show_frames}));
}

TEST_F(GoldenFramesTest, TheTitlePicturesComeFirst) {
    const std::uint32_t second = first_show_frame(show_part_index("title_late_again"));
    const pc::Frame* first = run_->frames.show_frame(1);
    const pc::Frame* last_title =
        run_->frames.show_frame(first_show_frame(show_part_index("dot_cube")) - 1);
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
    EXPECT_FALSE(black(*run_->frames.show_frame(63)));
    EXPECT_TRUE(black(*run_->frames.show_frame(second - 1)));
    EXPECT_FALSE(black(*run_->frames.show_frame(second - 1 + 63)));
    EXPECT_TRUE(black(*last_title));
    EXPECT_EQ(run_->frames.show_frame(63)->palette, run_->frames.show_frame(343)->palette);
    EXPECT_NE(run_->frames.show_frame(62)->palette, run_->frames.show_frame(63)->palette);
}

// The golden file's frame numbers are the ones that the chosen frames'
// places in their parts give with the table; a file made before a part's
// length changed differs in them until tools/golden/update.sh remakes it.
TEST_F(GoldenFramesTest, ChosenFramesAndSoundMatchTheGoldenFile) {
    const GoldenValues observed = observed_values(*run_);
    if (std::getenv("KRV_UPDATE_GOLDEN") != nullptr) {
        write_golden(observed);
        GTEST_SKIP() << "wrote " << golden_file().string();
    }
    const GoldenValues expected = read_golden();
    ASSERT_FALSE(expected.empty()) << "no golden values in " << golden_file().string();
    const std::filesystem::path differences = std::filesystem::absolute("golden_frame_differences");
    std::string differing;
    for (const auto& [name, value] : observed) {
        const auto found = expected.find(name);
        if (found != expected.end() && found->second == value) continue;
        differing +=
            "\n  " + name + ": show frame " + std::to_string(value.show_frame) + " " + value.hash;
        if (found == expected.end()) {
            differing += ", not in the file";
            continue;
        }
        differing +=
            ", the file has " + std::to_string(found->second.show_frame) + " " + found->second.hash;
        const pc::Frame* frame = run_->frames.show_frame(value.show_frame);
        if (frame == nullptr) continue;
        std::filesystem::create_directories(differences);
        host::write_png(*frame, differences / (name + ".png"));
    }
    for (const auto& [name, value] : expected)
        if (!observed.contains(name)) differing += "\n  " + name + ": not a chosen frame";
    EXPECT_TRUE(differing.empty())
        << "differing:" << differing << "\nframes written to " << differences.string();
}

}  // namespace
