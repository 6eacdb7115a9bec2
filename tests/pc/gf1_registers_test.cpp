// The card's ports and registers as a program reaches them.
#include <gtest/gtest.h>

#include "tests/pc/gf1_rig.h"

namespace {

using test_gf1::Gf1Rig;
namespace chip = test_gf1::chip;
namespace port = test_gf1::port;
namespace reg = test_gf1::reg;

// Writes the card's registers through its ports and reads them back, mostly without starting the
// card, so that nothing but the program's accesses changes them. Voice registers belong to the
// voice last selected and are read at their number with the read bit added; the other registers
// are read at the number they are written to. The tests cover word and byte access, split
// addresses, the memory port, registers that clear when read, and the time an access takes.
TEST(Gf1Registers, WordRegisterTakesTwoByteWritesOrOneWordWrite) {
    Gf1Rig rig;
    rig.select(5);
    rig.out8(port::register_select, reg::frequency_control);
    rig.out8(port::data_low, 0x34);
    rig.out8(port::data_high, 0x12);
    EXPECT_EQ(rig.read16(reg::read | reg::frequency_control), 0x1234);
    // Reading needs a new selection, because the number used for writing is not the one that
    // returns the value.
    rig.out8(port::register_select, reg::read | reg::frequency_control);
    EXPECT_EQ(rig.in8(port::data_low), 0x34);
    EXPECT_EQ(rig.in8(port::data_high), 0x12);

    rig.write16(reg::frequency_control, 0xBEEF);
    EXPECT_EQ(rig.read16(reg::read | reg::frequency_control), 0xBEEF);
    rig.select(4);
    EXPECT_EQ(rig.read16(reg::read | reg::frequency_control), 0x0000);  // each voice has its own
}

TEST(Gf1Registers, ByteRegisterLivesInTheHighDataByte) {
    Gf1Rig rig;
    rig.select(1);
    rig.write8(reg::pan_position, 0x0B);
    EXPECT_EQ(rig.read8(reg::read | reg::pan_position), 0x0B);
    // A word write to a byte register keeps the high byte, and the low byte reads back as zero.
    rig.write16(reg::volume_ramp_rate, 0x3F00);
    EXPECT_EQ(rig.read8(reg::read | reg::volume_ramp_rate), 0x3F);
    EXPECT_EQ(rig.read16(reg::read | reg::volume_ramp_rate), 0x3F00);
}

TEST(Gf1Registers, AddressPairsHoldTwentyBitAddresses) {
    Gf1Rig rig;
    rig.select(0);
    // Address FEDCBh: bits 19-7 in the high word, bits 6-0 in bits 15-9.
    rig.write16(reg::end_location_high, 0x1FDB);
    // FEDCBh << 9 is 1FDB9600h, which the pair holds as 1FDBh and 9600h.
    rig.write16(reg::end_location_low, 0x9600);
    EXPECT_EQ(rig.read16(reg::read | reg::end_location_high), 0x1FDB);
    EXPECT_EQ(rig.read16(reg::read | reg::end_location_low), 0x9600);
    // With a fraction of 1ABh the low word becomes 97ABh. The voice has not been started, so the
    // position stands still between writing and reading.
    rig.write_position(reg::current_location_high, (0xFEDCBu << 9) | 0x1AB);
    EXPECT_EQ(rig.read_position(), (0xFEDCBu << 9) | 0x1AB);
}

TEST(Gf1Registers, TheVoiceBlockReadsAtItsNumberOr80hAndTheOthersAtTheirOwn) {
    Gf1Rig rig;
    rig.select(2);
    rig.write8(reg::pan_position, 9);
    rig.write8(reg::timer_control, 0x04);
    EXPECT_EQ(rig.read8(reg::read | reg::pan_position), 9);
    // The same number without the read bit gives 0, not the 9 just written; for timer_control it
    // is the other way round.
    EXPECT_EQ(rig.read8(reg::pan_position), 0);
    EXPECT_EQ(rig.read8(reg::timer_control), 0x04);
    EXPECT_EQ(rig.read8(reg::read | reg::timer_control), 0);
    rig.write8(reg::read | reg::pan_position, 3);  // a read number takes no writes
    EXPECT_EQ(rig.read8(reg::read | reg::pan_position), 9);
}

TEST(Gf1Registers, DramPortReachesTheByteAtTheAddressWithoutIncrement) {
    Gf1Rig rig;
    rig.poke(0xABCDE, {0x11, 0x22});
    // poke leaves the address at its last byte, ABCDFh, so the test has to set it back to the
    // first.
    rig.write16(reg::dram_io_address_low, 0xBCDE);
    rig.write8(reg::dram_io_address_high, 0x0A);
    EXPECT_EQ(rig.in8(port::dram_io), 0x11);
    EXPECT_EQ(rig.in8(port::dram_io), 0x11);
    rig.write16(reg::dram_io_address_low, 0xBCDF);
    EXPECT_EQ(rig.in8(port::dram_io), 0x22);
    // 1 MB: address bits above 19 are not decoded.
    rig.write8(reg::dram_io_address_high, 0x1A);
    // 1ABCDFh loses its bit 20 and becomes ABCDFh again, the address of the second byte.
    EXPECT_EQ(rig.in8(port::dram_io), 0x22);
}

TEST(Gf1Registers, ReadingDmaAndSamplingControlClearsThem) {
    Gf1Rig rig;
    rig.write8(reg::dma_control, 0x21);
    rig.write8(reg::sampling_control, 0x05);
    // Serves as the contrast: this register keeps its value however often it is read.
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
    EXPECT_EQ(rig.in8(port::irq_status), 0x00);
    // These bits work the other way round from the status port: a set bit means that source has no
    // interrupt waiting, so both must be 1.
    constexpr std::uint8_t none_pending =
        chip::irq_source_bit::no_wavetable_irq | chip::irq_source_bit::no_volume_irq;
    EXPECT_EQ(rig.read8(reg::read | reg::irq_source) & none_pending, none_pending);
}

TEST(Gf1Registers, SelectPortsReadBack) {
    Gf1Rig rig;
    rig.select(17);
    rig.out8(port::register_select, reg::read | reg::current_volume);
    EXPECT_EQ(rig.in8(port::voice_select), 17);
    EXPECT_EQ(rig.in8(port::register_select), reg::read | reg::current_volume);
}

TEST(Gf1Registers, SixReadsOfTheMixPortTakeSixBusCycles) {
    Gf1Rig rig;
    const pc::Time before = rig.pc().now();
    for (int i = 0; i < 6; ++i) rig.in8(port::mix_control);
    // Nothing else moves the clock between the two readings, so the difference is the cost of the
    // reads alone, one bus cycle each.
    EXPECT_EQ(rig.pc().now() - before, 6 * pc::bus_cycle_ps);
}

}  // namespace
