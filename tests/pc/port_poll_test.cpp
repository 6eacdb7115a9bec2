// The port poll against the loop of reads it stands for: the same reads at
// the same times, the same interrupts at the same times, the same frames.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "pc/pc.h"
#include "platform/pic_8259.h"
#include "platform/pit_8253.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"
#include "tests/support/printed_name.h"
#include "tests/support/support.h"

namespace {

using namespace pc;
namespace pic = platform::pic;
namespace pit = platform::pit;

constexpr Time millisecond = picoseconds_per_second / 1000;

// What the timer handler saw; handlers are plain functions, as a program's are.
Pc* machine = nullptr;
std::vector<Time> interrupt_times;
bool handler_switches_clock = false;

// Takes the interrupt; in the cases that ask for it, also switches the dot
// clock, which moves the raster under a poll that is under way.
void timer_handler() {
    interrupt_times.push_back(machine->now());
    if (handler_switches_clock) {
        const std::uint8_t misc = platform::in8(::vga::misc_output_read_port);
        platform::out8(::vga::misc_output_write_port,
                       static_cast<std::uint8_t>(misc ^ (1 << ::vga::misc_clock_select_shift)));
    }
    platform::out8(pic::command_port, pic::non_specific_eoi);
}

struct PollCase {
    const char* what;
    std::uint8_t mask;
    Time start_ps;                       // when the first poll begins
    std::optional<std::uint16_t> timer;  // the timer's divisor, if it runs
    bool switches_clock = false;
    bool interrupts_disabled = false;
};

void PrintTo(const PollCase& poll_case, std::ostream* out) {
    *out << poll_case.what;
}

struct Read {
    Time time;
    std::uint8_t value;
    bool operator==(const Read&) const = default;
};

struct Trace {
    std::vector<Read> reads;  // every read's bits under the mask, a poll's records taken apart
    std::vector<Time> interrupts;
    std::vector<std::uint8_t> returned;
    std::uint64_t frames = 0;
    Time end = 0;
    std::size_t records = 0;
};

// Eight polls of Input Status 1, the bits under the mask wanted off and on
// by turns, made through the poll or through a loop of plain reads.
Trace run_polls(const PollCase& poll_case, bool through_poll) {
    test_support::TempFolder folder;
    Pc pc(PcOptions{folder.path(), std::nullopt});
    platform::attach(pc.bus());
    machine = &pc;
    interrupt_times.clear();
    handler_switches_clock = poll_case.switches_clock;
    Trace trace;
    pc.set_port_log([&](const Pc::PortAccess& access) {
        if (access.write || access.port != ::vga::input_status_1_port) return;
        ++trace.records;
        for (std::int64_t i = 0; i < access.count; ++i)
            trace.reads.push_back({access.time + i * bus_cycle_ps,
                                   static_cast<std::uint8_t>(access.value & poll_case.mask)});
    });
    platform::dos_set_vector(pic::timer_vector, platform::code_address(timer_handler));
    if (poll_case.timer) {
        platform::out8(pit::control_word_port, pit::sc_counter_0 | pit::rl_lsb_msb | pit::mode_3);
        platform::out8(pit::counter_0_port, static_cast<std::uint8_t>(*poll_case.timer));
        platform::out8(pit::counter_0_port, static_cast<std::uint8_t>(*poll_case.timer >> 8));
    }
    pc.advance_to(poll_case.start_ps);
    if (poll_case.interrupts_disabled) platform::disable_interrupts();
    const std::uint64_t first_frame = pc.vga().frame_count();
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t wanted = i % 2 ? poll_case.mask : 0x00;
        if (through_poll) {
            trace.returned.push_back(
                platform::poll8(::vga::input_status_1_port, poll_case.mask, wanted));
        } else {
            std::uint8_t value;
            while (((value = platform::in8(::vga::input_status_1_port)) & poll_case.mask) !=
                   wanted) {
            }
            trace.returned.push_back(value);
        }
    }
    trace.interrupts = interrupt_times;
    trace.frames = pc.vga().frame_count() - first_frame;
    trace.end = pc.now();
    return trace;
}

class PortPollTest : public testing::TestWithParam<PollCase> {};

TEST_P(PortPollTest, IsTheLoopOfReadsItStandsFor) {
    const Trace loop = run_polls(GetParam(), false);
    const Trace poll = run_polls(GetParam(), true);
    EXPECT_EQ(poll.end, loop.end);
    EXPECT_EQ(poll.returned, loop.returned);
    EXPECT_EQ(poll.interrupts, loop.interrupts);
    EXPECT_EQ(poll.frames, loop.frames);
    ASSERT_EQ(poll.reads.size(), loop.reads.size());
    EXPECT_TRUE(poll.reads == loop.reads);
    if (GetParam().timer) {
        EXPECT_FALSE(loop.interrupts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputStatus1, PortPollTest,
    testing::Values(
        PollCase{"retrace from power on", ::vga::status_vertical_retrace, 0, std::nullopt},
        PollCase{"retrace from mid frame", ::vga::status_vertical_retrace, 5 * millisecond + 321,
                 std::nullopt},
        PollCase{"retrace with the timer at 1 kHz", ::vga::status_vertical_retrace, 3 * millisecond,
                 1193},
        PollCase{"retrace with a timer faster than the bus", ::vga::status_vertical_retrace,
                 millisecond, 2},
        PollCase{"retrace with the handler switching the dot clock", ::vga::status_vertical_retrace,
                 2 * millisecond, 2000, true},
        PollCase{"retrace with the timer held off", ::vga::status_vertical_retrace, 2 * millisecond,
                 1193, false, true},
        PollCase{"display enable", ::vga::status_display_disabled, 7 * millisecond, 1193},
        PollCase{"both bits", ::vga::status_display_disabled | ::vga::status_vertical_retrace,
                 9 * millisecond, 1193, true}),
    test_support::printed_name);

TEST(PortPoll, AWaitForTheRetraceIsAFewRecordsNotAFrameOfReads) {
    const Trace poll =
        run_polls(PollCase{"retrace", ::vga::status_vertical_retrace, 0, std::nullopt}, true);
    EXPECT_GT(poll.reads.size(), 50'000u) << "four frames of reads";
    EXPECT_LE(poll.records, 16u) << "one record per poll and per change";
}

}  // namespace
