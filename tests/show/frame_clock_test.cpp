// wait_vertical_retrace and load_palette on the fake bus.
#include <gtest/gtest.h>

#include <array>

#include "show/show.h"
#include "tests/show/fake_bus.h"
#include "tests/support/printed_name.h"

namespace {

using show_test::FakeBus;

// A call made `start_us` into the period of retrace 10 returns at the start
// of retrace `returns_at`. A retrace that is under way at the call's first
// read is let go by.
struct WaitCase {
    std::uint64_t start_us;
    std::uint64_t returns_at;
    const char* what;
};

void PrintTo(const WaitCase& wait_case, std::ostream* out) {
    *out << wait_case.what;
}

class WaitVerticalRetraceTest : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitVerticalRetraceTest, ReturnsAtTheStartOfTheNextRetrace) {
    FakeBus bus;
    bus.now_us = 10 * FakeBus::period_us + GetParam().start_us;
    wait_vertical_retrace();
    EXPECT_EQ(bus.retrace_starts_until_now(), GetParam().returns_at) << GetParam().what;
    EXPECT_TRUE(bus.in_retrace());
    // The bit is polled once per bus cycle, so the call ends on the first
    // read that sees the retrace.
    EXPECT_EQ(bus.now_us % FakeBus::period_us, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    CalledAnywhere, WaitVerticalRetraceTest,
    testing::Values(WaitCase{0, 11, "at the start of a retrace"},
                    WaitCase{1, 11, "during a retrace"},
                    WaitCase{FakeBus::retrace_us - 2, 11, "in the last cycle of a retrace"},
                    WaitCase{FakeBus::retrace_us - 1, 11, "as a retrace ends"},
                    WaitCase{FakeBus::retrace_us, 11, "right after a retrace"},
                    WaitCase{FakeBus::period_us - 2, 11, "just before a retrace"},
                    WaitCase{FakeBus::period_us - 1, 12, "as a retrace begins"}),
    test_support::printed_name);

TEST(WaitVerticalRetrace, TwoCallsAreTwoFrames) {
    FakeBus bus;
    wait_vertical_retrace();
    const auto first = bus.retrace_starts_until_now();
    wait_vertical_retrace();
    EXPECT_EQ(bus.retrace_starts_until_now(), first + 1);
    EXPECT_EQ(bus.frames.size(), 2u);
}

TEST(LoadPalette, WritesTheFirstCountBytesFromColourZero) {
    FakeBus bus;
    bus.dac.fill(50);
    std::array<std::uint8_t, 768> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    load_palette(palette.data(), 96);
    for (std::size_t i = 0; i < 768; ++i) EXPECT_EQ(bus.dac[i], i < 96 ? palette[i] : 50) << i;
    ASSERT_EQ(bus.ports_written.size(), 97u);
    EXPECT_EQ(bus.ports_written[0], vga::dac_write_index_port);
}

}  // namespace
