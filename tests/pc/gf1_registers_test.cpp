// The card's ports and registers as a program reaches them.
#include <gtest/gtest.h>

#include "tests/pc/gf1_rig.h"

namespace {

using test_gf1::Gf1Rig;
namespace reg = test_gf1::reg;

TEST(Gf1Registers, WordRegisterTakesTwoByteWritesOrOneWordWrite) {
    Gf1Rig rig;
    rig.select(5);
    rig.out8(0x103, reg::frequency);
    rig.out8(0x104, 0x34);
    rig.out8(0x105, 0x12);
    EXPECT_EQ(rig.read16(reg::read | reg::frequency), 0x1234);
    rig.out8(0x103, reg::read | reg::frequency);
    EXPECT_EQ(rig.in8(0x104), 0x34);
    EXPECT_EQ(rig.in8(0x105), 0x12);

    rig.write16(reg::frequency, 0xBEEF);
    EXPECT_EQ(rig.read16(reg::read | reg::frequency), 0xBEEF);
    rig.select(4);
    EXPECT_EQ(rig.read16(reg::read | reg::frequency), 0x0000);  // each voice has its own
}

TEST(Gf1Registers, ByteRegisterLivesInTheHighDataByte) {
    Gf1Rig rig;
    rig.select(1);
    rig.write8(reg::pan, 0x0B);
    EXPECT_EQ(rig.read8(reg::read | reg::pan), 0x0B);
    rig.write16(reg::ramp_rate, 0x3F00);
    EXPECT_EQ(rig.read8(reg::read | reg::ramp_rate), 0x3F);
    EXPECT_EQ(rig.read16(reg::read | reg::ramp_rate), 0x3F00);
}

TEST(Gf1Registers, AddressPairsHoldTwentyBitAddresses) {
    Gf1Rig rig;
    rig.select(0);
    // Address FEDCBh: bits 19-7 in the high word, bits 6-0 in bits 15-9.
    rig.write16(reg::loop_end, 0x1FDB);
    rig.write16(reg::loop_end + 1, 0x9600);
    EXPECT_EQ(rig.read16(reg::read | reg::loop_end), 0x1FDB);
    EXPECT_EQ(rig.read16(reg::read | (reg::loop_end + 1)), 0x9600);
    rig.write_position(reg::position, (0xFEDCBu << 9) | 0x1AB);
    EXPECT_EQ(rig.read_position(), (0xFEDCBu << 9) | 0x1AB);
}

TEST(Gf1Registers, DramPortReachesTheByteAtTheAddressWithoutIncrement) {
    Gf1Rig rig;
    rig.poke(0xABCDE, {0x11, 0x22});
    rig.write16(reg::dram_address, 0xBCDE);
    rig.write8(reg::dram_address_high, 0x0A);
    EXPECT_EQ(rig.in8(0x107), 0x11);
    EXPECT_EQ(rig.in8(0x107), 0x11);
    rig.write16(reg::dram_address, 0xBCDF);
    EXPECT_EQ(rig.in8(0x107), 0x22);
    // 1 MB: address bits above 19 are not decoded.
    rig.write8(reg::dram_address_high, 0x1A);
    EXPECT_EQ(rig.in8(0x107), 0x22);
}

TEST(Gf1Registers, ReadingDmaAndSamplingControlClearsThem) {
    Gf1Rig rig;
    rig.write8(reg::dma_control, 0x21);
    rig.write8(reg::sampling_control, 0x05);
    rig.write8(reg::timer_control, 0x04);
    EXPECT_EQ(rig.read8(reg::dma_control), 0x21);
    EXPECT_EQ(rig.read8(reg::dma_control), 0x00);
    EXPECT_EQ(rig.read8(reg::sampling_control), 0x05);
    EXPECT_EQ(rig.read8(reg::sampling_control), 0x00);
    EXPECT_EQ(rig.read8(reg::timer_control), 0x04);
    EXPECT_EQ(rig.read8(reg::timer_control), 0x04);
}

TEST(Gf1Registers, NoInterruptIsEverPending) {
    Gf1Rig rig;
    EXPECT_EQ(rig.in8(0x006), 0x00);
    EXPECT_EQ(rig.read8(reg::read | 0x0F) & 0xC0, 0xC0);
}

TEST(Gf1Registers, SelectPortsReadBack) {
    Gf1Rig rig;
    rig.select(17);
    rig.out8(0x103, 0x89);
    EXPECT_EQ(rig.in8(0x102), 17);
    EXPECT_EQ(rig.in8(0x103), 0x89);
}

TEST(Gf1Registers, SixReadsOfTheMixPortTakeSixBusCycles) {
    Gf1Rig rig;
    const pc::Time before = rig.pc().now();
    for (int i = 0; i < 6; ++i) rig.in8(0x000);
    EXPECT_EQ(rig.pc().now() - before, 6 * pc::bus_cycle_ps);
}

}  // namespace
