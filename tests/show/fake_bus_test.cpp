// The fake bus itself: what it lacks fails loudly, and a word write is two
// byte writes in one bus cycle, as on the PC.
#include "tests/show/fake_bus.h"

#include <gtest/gtest.h>

#include "platform/vga_ports.h"
#include "platform/vga_registers.h"

namespace {

using show_test::FakeBus;

TEST(FakeBusDeathTest, AnEntryItLacksAbortsNamingTheEntry) {
    EXPECT_DEATH(
        {
            FakeBus bus;
            platform::in16(vga::input_status_1_port);
        },
        "bus entry in16");
    EXPECT_DEATH(
        {
            FakeBus bus;
            platform::dos_open("X", 0);
        },
        "bus entry dos_open");
}

TEST(FakeBus, AWordWriteSendsBothBytesInOneCycle) {
    FakeBus bus;
    const std::uint64_t before = bus.now_us;
    platform::out16(vga::dac_write_index_port, 0x2A05);  // colour 5, then red 2Ah
    EXPECT_EQ(bus.now_us, before + 1);
    EXPECT_EQ(bus.ports_written,
              (std::vector<std::uint16_t>{vga::dac_write_index_port, vga::dac_data_port}));
    EXPECT_EQ(bus.dac[3 * 5], 0x2A);
}

}  // namespace
