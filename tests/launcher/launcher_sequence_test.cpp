// The launcher's dialogue and sequence, run on a fresh PC in a fresh process
// for each case, observed through its text, the drive and the port accesses.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "host/run/built_show.h"
#include "launcher/entry.h"
#include "pc/pc.h"
#include "platform/pit_8253.h"
#include "tests/support/support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
    std::string text;
    bool touched_card_or_timer;
};

// Runs the launcher; each time it waits for a key the next burst of key bytes
// arrives, all of them before the launcher looks at its table again. Returns its text (CR dropped),
// then "|" and whether any port of the timer or a card at 210h..26Fh (+100h) was written.
std::string run_launcher(const std::filesystem::path& drive, const std::vector<Bytes>& bursts) {
    return test_support::in_fresh_process([&] {
        pc::Pc pc(pc::PcOptions{
            .drive_folder = drive, .gus_port = 0x220, .programs = host::intro_programs()});
        std::string text;
        bool touched = false;
        pc.bios().set_text_listener([&](char c) {
            if (c != '\r') text += c;
        });
        pc.set_port_log([&](const pc::Pc::PortAccess& access) {
            const bool timer = access.port >= platform::pit::counter_0_port &&
                               access.port <= platform::pit::control_word_port;
            const bool card = access.port >= 0x210 && access.port < 0x370;
            if (access.write && (timer || card)) touched = true;
        });
        std::size_t next = 0;
        struct Stuck {};
        pc.set_pause_hook([&] {
            if (!pc.keyboard().idle()) return;
            if (next == bursts.size()) throw Stuck{};
            for (std::uint8_t b : bursts[next]) pc.send_key_bytes({b}, pc.now());
            ++next;
            // All keys of a burst are down before the launcher looks again.
            pc.advance_to(pc.now() + 20'000'000'000);
        });
        try {
            pc.dos().run(krv_launcher_entry);
        } catch (const Stuck&) {
            return text + "|stuck";
        }
        return text + (touched ? "|touched" : "|untouched");
    });
}

const std::string banner =
    "\nKORVAN of OMB Presents an 80K Intro called <<<Late Again>>>\n\nHave ya got a GUS? [Y/N]: ";
const std::string port_question = "Y\nWhat port are we talking here? 210h-260h [1-6]: ";
const std::string closing_start = "OMB 1994 - <<<Late Again>>>";

constexpr std::uint8_t Y = 0x15, N = 0x31, key_1 = 0x02;

class LauncherSequence : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(test_support::bin_folder() / "KRV_LA.000",
                                   drive.path() / "KRV_LA.000");
    }
    test_support::TempFolder drive;
};

TEST_F(LauncherSequence, AnswerNSkipsThePortAndNeverTouchesCardOrTimer) {
    for (const Bytes& answer : {Bytes{N}, Bytes{Y, N}}) {  // N wins over a Y held with it
        const std::string out = run_launcher(drive.path(), {answer});
        ASSERT_EQ(out.substr(0, banner.size()), banner);
        EXPECT_EQ(out.substr(banner.size(), closing_start.size()), closing_start);
        EXPECT_EQ(out.find("What port"), std::string::npos);
        EXPECT_TRUE(out.ends_with("Party Release... Final Release... Only Release!|untouched"))
            << out;
        EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"});
    }
}

TEST_F(LauncherSequence, PortKeysPickTheLowestHeldDigitAndIgnoreOthers) {
    struct Case {
        std::vector<Bytes> bursts;
        std::string echo;
    };
    const std::vector<Case> cases = {
        {{{Y}, {key_1 + 2}}, "230h"},
        {{{Y}, {key_1 + 4, key_1 + 2}}, "230h"},  // 5 and 3 held: 3
        {{{Y}, {0x08, 0x09, 0x0A, 0x0B, 0x1E, 0x1C}, {key_1 + 3}},
         "240h"},  // 7 8 9 0 A Enter ignored
        {{{Y}, {key_1}}, "210h"},
        {{{Y}, {key_1 + 5}}, "260h"},
    };
    for (const Case& c : cases) {
        const std::string out = run_launcher(drive.path(), c.bursts);
        // The echo follows the question on its line; the closing text comes next.
        EXPECT_EQ(out.substr(banner.size(), port_question.size() + 4 + closing_start.size()),
                  port_question + c.echo + closing_start);
        EXPECT_EQ(drive.files(), std::vector<std::string>{"KRV_LA.000"})
            << "the temporary file stays behind";
    }
}

TEST_F(LauncherSequence, OtherKeysAtTheFirstQuestionAreIgnored) {
    const std::string out = run_launcher(drive.path(), {{0x1E, 0x02, 0x16}});  // A, 1, U
    EXPECT_TRUE(out.ends_with("|stuck")) << out;
}

TEST(LauncherWithoutShow, ClosesRightAfterTheAnswer) {
    test_support::TempFolder drive;
    const std::string out = run_launcher(drive.path(), {{Y}, {key_1 + 1}});
    EXPECT_EQ(out.substr(banner.size() + port_question.size(), 4 + closing_start.size()),
              "220h" + closing_start);
    EXPECT_NE(out.find("Only Release!|"), std::string::npos) << out;
    EXPECT_TRUE(drive.files().empty());
}

}  // namespace
