// The raster's timing: refresh rates from the dot clock and the totals, the
// status bits, and when the start address takes effect.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/pc/vga_driver.h"
#include "tests/support/printed_name.h"

namespace {

using vga_test::VgaDriver;

struct RefreshCase {
    const char* name;
    std::uint8_t mode;
    std::function<void(VgaDriver&)> tweak;
    std::int64_t dot_clock_hz;
    std::int64_t dots_per_frame;
    double rate_hz;
};

void PrintTo(const RefreshCase& refresh_case, std::ostream* out) {
    *out << refresh_case.name;
}

class VgaRefresh : public testing::TestWithParam<RefreshCase> {};

TEST_P(VgaRefresh, FramesComeAtTheRateOfDotClockAndTotalsWithoutDrift) {
    const RefreshCase& c = GetParam();
    VgaDriver vga(c.mode);
    if (c.tweak) c.tweak(vga);
    vga.recorder.keep_pixels = false;
    vga.run_frames(1);
    vga.recorder.frames.clear();
    constexpr int count = 400;
    vga.run_frames(count);
    const auto& frames = vga.recorder.frames;
    ASSERT_EQ(frames.size(), count);
    const pc::Time first = frames.front().time;
    for (int k = 1; k < count; ++k) {
        // Each start lies within a picosecond of its exact place: nothing accumulates.
        const auto exact = static_cast<pc::Time>(static_cast<pc::Wide>(k) * c.dots_per_frame *
                                                 pc::picoseconds_per_second / c.dot_clock_hz);
        ASSERT_LE(std::abs(frames[k].time - first - exact), 1) << "frame " << k;
        ASSERT_EQ(frames[k].number, frames[k - 1].number + 1);
    }
    const double rate = (count - 1) * 1e12 / static_cast<double>(frames.back().time - first);
    EXPECT_NEAR(rate, c.rate_hz, 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, VgaRefresh,
    testing::Values(RefreshCase{"mode_13h", 0x13, nullptr, 25'175'000, 800 * 449, 70.086},
                    RefreshCase{"mode_03h", 0x03, nullptr, 28'322'000, 900 * 449, 70.087},
                    RefreshCase{"tweaked_282_rows", 0x13, [](VgaDriver& v) { v.tweak_282_rows(); },
                                28'322'000, 800 * 612, 57.847}),
    test_support::printed_name);

// Polls Input Status 1 once a bus cycle (1 us) from the start of a retrace.
struct RetraceTrace {
    pc::Time retrace_start;
    pc::Time bit3_fell;  // first read with bit 3 clear
    bool bit0_set_throughout = true;
};

RetraceTrace trace_retrace(VgaDriver& vga) {
    vga.wait_vertical_retrace();
    RetraceTrace trace{vga.last_frame().time, 0};
    std::uint8_t status;
    while ((status = vga.in8(vga::input_status_1_port)) & vga::status_vertical_retrace)
        trace.bit0_set_throughout &= (status & vga::status_display_disabled) != 0;
    trace.bit3_fell = vga.pc.now();
    return trace;
}

TEST(VgaStatus, RetraceBitLastsFromRetraceStartToRetraceEnd) {
    struct Case {
        const char* name;
        bool tweak;
        double line_us;
    };
    for (const Case c :
         {Case{"mode 13h", false, 800 / 25.175}, Case{"282 rows", true, 800 / 28.322}}) {
        VgaDriver vga(0x13);
        if (c.tweak) vga.tweak_282_rows();
        vga.run_frames(2);
        const RetraceTrace trace = trace_retrace(vga);
        const double length_us = static_cast<double>(trace.bit3_fell - trace.retrace_start) / 1e6;
        // Two lines, seen by reads 1 us apart, each of which ends its bus cycle.
        EXPECT_GT(length_us, 2 * c.line_us) << c.name;
        EXPECT_LT(length_us, 2 * c.line_us + 2.5) << c.name;
        EXPECT_TRUE(trace.bit0_set_throughout) << c.name;
    }
}

// A change of timing that brings the next retrace forward reaches the PC's
// scheduler at once, whether it comes through the ports or from a BIOS mode
// set, which writes no timing register through them.
TEST(VgaRetrace, BroughtForwardByATimingChangeComesAtItsNewTime) {
    const struct {
        const char* name;
        std::function<void(VgaDriver&)> before;
        std::function<void(VgaDriver&)> change;
    } cases[] = {
        {"mode 13h set over the 282-row tweak", [](VgaDriver& v) { v.tweak_282_rows(); },
         [](VgaDriver& v) { v.set_mode(0x13); }},
        {"the 28 MHz dot clock chosen in Misc Output", nullptr,
         [](VgaDriver& v) { v.out8(vga::misc_output_write_port, 0xE7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VgaDriver vga(0x13);
        if (c.before) c.before(vga);
        vga.run_frames(1);
        const std::uint64_t last = vga.last_frame().number;
        const pc::Time old_retrace = vga.pc.vga().next_event();
        c.change(vga);
        const pc::Time new_retrace = vga.pc.vga().next_event();
        ASSERT_LT(new_retrace, old_retrace);
        vga.pc.advance_to(new_retrace);
        EXPECT_EQ(vga.last_frame().number, last + 1);
        EXPECT_EQ(vga.last_frame().time, new_retrace);
    }
}

// Every retrace is told to the sink; a picture is handed over only when wanted.
TEST(VgaRetrace, IsToldEveryTimeAndItsPictureOnlyWhenWanted) {
    struct EvenFrames final : pc::FrameSink {
        void retrace(std::uint64_t number, pc::Time time) override {
            retraces.push_back(number);
            times.push_back(time);
        }
        bool wants_frame(std::uint64_t number) const override { return number % 2 == 0; }
        void frame(const pc::Frame& frame) override {
            ASSERT_EQ(frame.number, retraces.back());
            ASSERT_EQ(frame.time, times.back());
            pictures.push_back(frame.number);
        }
        std::vector<std::uint64_t> retraces, pictures;
        std::vector<pc::Time> times;
    } sink;
    VgaDriver vga(0x13);
    vga.pc.vga().set_frame_sink(&sink);
    vga.run_frames(5);
    const std::uint64_t first = sink.retraces.front();
    std::vector<std::uint64_t> all, even;
    for (std::uint64_t n = first; n < first + 5; ++n) {
        all.push_back(n);
        if (n % 2 == 0) even.push_back(n);
    }
    EXPECT_EQ(sink.retraces, all);
    EXPECT_EQ(sink.pictures, even);
}

TEST(VgaStatus, RetraceBitRisesExactlyWhenTheFrameIsHandedOver) {
    VgaDriver vga(0x13);
    vga.run_frames(3);
    const pc::Time start = vga.last_frame().time;
    pc::Vga& adapter = vga.pc.vga();
    const auto in_retrace = [&](pc::Time t) {
        return (adapter.read_port(vga::input_status_1_port, t) & vga::status_vertical_retrace) != 0;
    };
    EXPECT_FALSE(in_retrace(start - 1));
    EXPECT_TRUE(in_retrace(start));
    EXPECT_GT(adapter.next_event(), start);
}

TEST(VgaStatus, DisplayEnableBitShowsHorizontalBlankingOnDisplayedLines) {
    VgaDriver vga(0x13);
    vga.run_frames(1);
    // Line 100 of the next frame: 640 of its 800 dots are displayed.
    const pc::Time frame_start =
        vga.last_frame().time + static_cast<pc::Time>((449 - 412) * 800 * 1e12 / 25.175e6);
    pc::Vga& adapter = vga.pc.vga();
    int blank = 0;
    constexpr int samples = 8000;
    const double line_ps = 800 * 1e12 / 25.175e6;
    for (int i = 0; i < samples; ++i) {
        const auto t = frame_start + static_cast<pc::Time>(line_ps * (100 + i / 800.0));
        const std::uint8_t status = adapter.read_port(vga::input_status_1_port, t);
        blank += status & vga::status_display_disabled;
        ASSERT_EQ(status & vga::status_vertical_retrace, 0);
    }
    EXPECT_NEAR(blank, samples * 160 / 800, 12);
    const auto below_display = frame_start + static_cast<pc::Time>(line_ps * 405.5);
    EXPECT_EQ(adapter.read_port(vga::input_status_1_port, below_display),
              vga::status_display_disabled);
}

// Page-flipping as the scenes do it: unchained, and pixel (0, 0) tells which
// start address a frame was shown with.
// Retrace n latches the start address; the refresh after it is frame n + 1.
// A write during retrace n comes after that latch, so it is first shown, like
// a write later in the frame, in frame n + 2.
struct StartAddressCase {
    const char* name;
    bool write_during_retrace;
};

TEST(VgaStartAddress, TakesEffectAtTheRetraceAfterTheWrite) {
    for (const StartAddressCase c : {StartAddressCase{"written mid-frame", false},
                                     StartAddressCase{"written during the retrace", true}}) {
        VgaDriver vga(0x13);
        vga.unchain();
        vga.sequencer(vga::seq_map_mask, vga::map_mask_all_planes);
        vga.bus->video_write8(vga.bus->pc, 0, 1);
        vga.bus->video_write8(vga.bus->pc, 82, 2);
        vga.wait_vertical_retrace();
        vga.run_frames(1);
        const std::uint64_t after = vga.last_frame().number;
        if (c.write_during_retrace) {
            ASSERT_TRUE(vga.in_retrace());
        } else {
            vga.pc.advance_to(vga.pc.now() + 5'000'000'000);  // 5 ms on, mid-frame
            ASSERT_FALSE(vga.in_retrace());
        }
        vga.display_start(82);
        vga.run_frames(4);
        for (const pc::Frame& frame : vga.recorder.frames) {
            if (frame.number <= after) continue;
            const bool shown = frame.number >= after + 2;
            EXPECT_EQ(frame.pixels[0], shown ? 2 : 1)
                << c.name << ", frame " << frame.number - after;
        }
    }
}

TEST(VgaStatus, WaitForRetraceReturnsAtTheStartOfTheNextRetrace) {
    VgaDriver vga(0x13);
    vga.wait_vertical_retrace();
    const std::uint64_t frames_before = vga.pc.vga().frame_count();
    vga.wait_vertical_retrace();  // called inside a retrace: waits for the next one
    EXPECT_EQ(vga.pc.vga().frame_count(), frames_before + 1);
    // The read that sees the retrace and the cycle it costs.
    EXPECT_LE(vga.pc.now() - vga.last_frame().time, 2 * pc::bus_cycle_ps);
}

}  // namespace
